#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/Signal.h"
#include "engine/net/Pending.h"
#include "progress/PlayerData.h"
#include "progress/ResourceFolder.h"
#include "round/Singleton.h"
#include "services/CountryData.h"

namespace engine {
class Preferences;
}
class DataManager;
class NimboController;

// The leaderboard side of the game. On start it detects the player's country, loads the flags,
// waits for the sign-in, asks the leaderboard service at most once per refresh period and pushes the
// player's entry when it changed; it pushes again at quit. The screen lists the service's entries
// when the service answered, the built-in list otherwise.
class RankingController : public Singleton<RankingController> {
public:
    // Scene. Empty addresses and null pointers take the settings' addresses and the running controllers.
    std::string top100Url;                // the leaderboard service
    std::string geolocationUrl;           // the geolocation service
    std::string rankUrl;                  // the own-rank query; the user id follows after a '/'
    std::filesystem::path flagDirectory;  // empty: <resources>/assets/flag
    DataManager* dataManager = nullptr;
    NimboController* nimbo = nullptr;
    engine::Preferences* preferences = nullptr;  // where the last answer is kept; null: the shared store

    std::optional<CountryData> countryData;  // none until detected
    std::vector<ResourceFile> countries;     // the flag images, named by country code

    // Raised when the listed entries change because the service answered.
    engine::Signal<> onLeaderboardChanged;

    void Start() override;
    void OnApplicationQuit() override;

    // Pushes the player's entry if the best score, nickname or avatar changed since the last push.
    void PushRankingData();
    // A new copy of the built-in list, countries included.
    std::vector<RankingUser> LeaderboardTotal() const;
    // The player's entry from the current state, rank 0.
    RankingUser RankSelf() const;
    void SetRankingUserData(RankingUser& user) const;
    // The flag named code, else the "unknow" flag, else null.
    const ResourceFile* GetFlagByCountryCode(const std::string& code) const;
    void GetCountryCode();
    void GetAllCountrySprites();

    // What the leaderboard screen lists, ranked 1..N: the service's entries when it answered with
    // some (this start, or an earlier one while the refresh period runs), else the built-in list.
    std::vector<RankingUser> ListedEntries() const;
    bool listsServiceEntries() const { return !serviceEntries_.empty(); }
    // The player's place among all players as the services count it; none when they cannot be asked,
    // do not know the player or answer nonsense.
    engine::Pending<std::optional<int>> RequestSelfRank() const;

    // Preference key of the last usable answer of the leaderboard service.
    static constexpr const char* kCacheKey = "RankingCache";
    // The local clock's time as unix seconds (the stored fetch moments are in this form).
    static double LocalNow();

private:
    engine::Sequence StartUp();
    void TakeAnswer(const std::string& body);
    void KeepAnswer(const std::vector<RankingUser>& entries);
    void UseKeptAnswer();
    DataManager& Data() const;
    NimboController& Nimbo() const;
    engine::Preferences& Store() const;

    std::vector<RankingUser> serviceEntries_;
};
