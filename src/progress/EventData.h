#pragma once
#include <vector>

#include <nlohmann/json.hpp>

class FieldReader;

// Which progress counter a seasonal mission compares with its target.
enum class EventType {
    TotalScore = 0,  // sum of round scores in the season
    HighScore = 1,   // best round score in the season
};

enum class RewardType {
    Coin = 0,
    CatSkin = 1,
    TofuSkin = 2,
    Everything = 3,
};

// A seasonal mission.
struct BaseEventData {
    int id = 0;                    // recorded in eventIdHasClaim once claimed
    int value = 0;                 // target
    EventType type{};              // counter compared with the target
    RewardType rewardType{};
    std::vector<int> reward;       // gold amount or item ids

    void Read(const FieldReader& reader);
    nlohmann::ordered_json ToJson() const;
};

struct HalloweenEventData : BaseEventData {};
struct ChristmasEventData : BaseEventData {};

// The older mission form with a single reward; only the record's unused eventList holds it.
struct EventData {
    int id = 0;
    int value = 0;
    EventType type{};
    RewardType rewardType{};
    int reward = 0;

    void Read(const FieldReader& reader);
    nlohmann::ordered_json ToJson() const;
};

// One progress counter of the season's missions.
struct PlayerEventData {
    EventType type{};
    int value = 0;

    void Read(const FieldReader& reader);
    nlohmann::ordered_json ToJson() const;
};
