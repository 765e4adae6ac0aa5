#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "progress/ChallengeData.h"

class FieldReader;

// What a new data manager starts with besides the tables: the "DataManager.json" of the data folder.
struct DataManagerTemplate {
    bool canShowRatePopup = false;   // initial value of the run-time flag
    bool canShowSharePopup = false;  // initial value of the run-time flag
    std::vector<ChallengeData> spaceChallengeData;  // challenge kind 1
    std::vector<ChallengeData> crowChallengeData;   // challenge kind 2
    std::vector<ChallengeData> ghostChallengeData;  // challenge kind 3
    std::vector<ChallengeData> spikeChallengeData;  // challenge kind 4

    void Read(const FieldReader& reader);
    // False, with error naming the file, when it is missing or not a JSON object.
    bool Load(const std::filesystem::path& file, std::string& error);
};
