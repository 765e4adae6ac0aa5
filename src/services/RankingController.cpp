/*
 * Supplies the leaderboard entries and stores the player's own entry on the server. StartUp waits
 * for sign-in, then downloads the list or reloads the kept one, and finally pushes the player's
 * data. Both sources end up in serviceEntries_, and while that is empty ListedEntries falls back
 * to the built-in list. PushRankingData compares the player record with the entry last written,
 * which it refreshes only after a successful write, so a failed push leaves the difference in
 * place for the next call.
 */
#include "services/RankingController.h"

#include <charconv>
#include <chrono>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "engine/storage/Preferences.h"
#include "platform/Settings.h"
#include "progress/DataManager.h"
#include "progress/FieldReader.h"
#include "services/BuiltInLeaderboard.h"
#include "services/LeaderboardAnswer.h"
#include "services/NimboController.h"
#include "services/WebFetch.h"

using engine::Log;

namespace {

// 12 for "cat_12"; 0 when the skin name holds no number after "cat_".
int AvatarIdOf(const std::string& skin) {
    std::string_view rest(skin);
    if (rest.starts_with("cat_")) rest.remove_prefix(4);
    int id = 0;
    // The number must reach the end of the name: "cat_12b" gives 0, as does a number too large for
    // int. The prefix is optional, so "12" gives 12.
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), id);
    return error == std::errc() && end == rest.data() + rest.size() ? id : 0;
}

// Ranks come from position alone, nothing is sorted, so the list must arrive best first. The
// parameter is a copy and the caller's entries keep their ranks.
std::vector<RankingUser> Ranked(std::vector<RankingUser> users) {
    for (std::size_t i = 0; i < users.size(); ++i) users[i].rank = static_cast<int>(i) + 1;
    return users;
}

}  // namespace

DataManager& RankingController::Data() const { return dataManager ? *dataManager : DataManager::Instance(); }

NimboController& RankingController::Nimbo() const { return nimbo ? *nimbo : *NimboController::Instance(); }

engine::Preferences& RankingController::Store() const {
    return preferences ? *preferences : engine::Preferences::Shared();
}

// Seconds since the start of 1970 as read off the local calendar, so 1970-01-02 01:01:01 gives
// 90061. The result may only be compared with other values of this method, not with UTC
// timestamps.
double RankingController::LocalNow() {
    engine::DateTime now = engine::Clock::Current().Now();
    using namespace std::chrono;
    auto day = sys_days(year(now.year) / month(static_cast<unsigned>(now.month)) / static_cast<unsigned>(now.day));
    return static_cast<double>(day.time_since_epoch().count()) * 86400.0 + now.hour * 3600.0 + now.minute * 60.0 +
           now.second;
}

void RankingController::Start() { StartSequence(StartUp()); }

void RankingController::OnApplicationQuit() { PushRankingData(); }

engine::Sequence RankingController::StartUp() {
    Log::Debug("start ranking controller");
    // Neither the country nor the flags need a signed-in user, so both are requested ahead of the
    // wait. The country answer arrives in its own time, possibly after the push below.
    GetCountryCode();
    GetAllCountrySprites();
    co_await engine::Wait::Until([this] { return Nimbo().authed.load(); });

    // The period is in minutes and must be exceeded: with 30, a fetch 1800 seconds ago is not yet
    // over, one 1801 seconds ago is. If the key table is not built yet, the default 0 applies and
    // one second is enough.
    int period = Nimbo().GetRemoteConfig<int>("RankingFetchTime", 0);
    Log::Debug(" begin start get data????");
    PlayerData& record = Data().playerData;
    double now = LocalNow();
    // A moment in the future means the clock was set back: the period counts as over.
    bool over = (now - record.rankingFetchTime) / 60.0 > period || record.rankingFetchTime > now;
    if (over) {
        Log::Debug("start get data????");
        // The moment is noted before the download, so an attempt counts even when no answer comes.
        record.rankingFetchTime = now;
        std::string url = top100Url.empty() ? platform::Settings::Shared().LeaderboardUrl() : top100Url;
        std::string body = co_await WebFetch::GetHtml(url);
        Log::Debug("Start generate leaderboard " + Nimbo().uid().value_or(""));
        TakeAnswer(body);
    } else {
        Log::Info("WTF????");
        UseKeptAnswer();
    }
    PushRankingData();
}

void RankingController::TakeAnswer(const std::string& body) {
    if (body.empty()) {
        Log::Warning("leaderboard: no answer from the service; the built-in list is shown");
        return;
    }
    std::string problem;
    std::optional<std::vector<RankingUser>> entries = LeaderboardAnswer::Read(body, &problem);
    // Read can report a problem and still return entries, so the warning does not end the method.
    if (!problem.empty()) Log::Warning("leaderboard: " + problem);
    if (!entries) return;
    // Must come before the entries are moved away below. An empty list is kept too and replaces
    // the earlier answer, though it is not shown.
    KeepAnswer(*entries);
    if (entries->empty()) return;
    Data().playerData.leaderboard = BuiltInLeaderboard::WithoutCountries();
    serviceEntries_ = std::move(*entries);
    onLeaderboardChanged.Invoke();
}

void RankingController::KeepAnswer(const std::vector<RankingUser>& entries) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const RankingUser& user : entries) list.push_back(user.ToJson());
    engine::Preferences& store = Store();
    // The replace handler keeps a name with invalid UTF-8 from making dump throw.
    store.SetString(kCacheKey, list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    store.Save();
}

void RankingController::UseKeptAnswer() {
    engine::Preferences& store = Store();
    // Having no kept answer is normal, for instance before the first download, and passes without
    // a warning.
    if (!store.HasKey(kCacheKey)) return;
    std::optional<std::vector<RankingUser>> entries = LeaderboardAnswer::Read(store.GetString(kCacheKey));
    if (!entries) {
        Log::Warning("leaderboard: the kept answer is unreadable; the built-in list is shown");
        return;
    }
    if (entries->empty()) return;
    serviceEntries_ = std::move(*entries);
    onLeaderboardChanged.Invoke();
}

void RankingController::PushRankingData() {
    Log::Debug("------------ START PUSH DATA");
    if (!Nimbo().uid()) return;
    PlayerData& record = Data().playerData;
    const RankingUser& pushed = record.ranking;
    // Only a higher score counts as a change: 120 against a pushed 100 is sent, 90 is not unless
    // the name or avatar differs. A new country alone does not trigger a push.
    bool unchanged = record.highScore <= pushed.score && pushed.displayName == record.nickname &&
                     AvatarIdOf(record.PLAYER_SKIN) == pushed.avatarId;
    if (unchanged) return;
    Log::Debug("------------ PUSHING DATA");
    RankingUser user;
    SetRankingUserData(user);
    nlohmann::ordered_json document;
    document["uid"] = user.uid.value_or("");
    document["displayName"] = user.displayName.value_or("");
    document["avatarId"] = user.avatarId;
    document["score"] = user.score;
    document["country"] = user.country.value_or("unknow");
    engine::Ref<RankingController> self(this);
    Nimbo()
        .SetData(document,
                 [self] {
                     if (!self) return;
                     self->SetRankingUserData(self->Data().playerData.ranking);
                     self->Data().Save();
                 })
        .OnComplete([score = user.score](bool ok) { engine::Trace::Emit("push", {{"score", score}, {"ok", ok}}); });
}

std::vector<RankingUser> RankingController::LeaderboardTotal() const { return BuiltInLeaderboard::WithCountries(); }

RankingUser RankingController::RankSelf() const {
    RankingUser user;
    SetRankingUserData(user);
    return user;
}

// Fills every field the pushed document needs from the current record and leaves rank alone.
void RankingController::SetRankingUserData(RankingUser& user) const {
    const PlayerData& record = Data().playerData;
    user.uid = Nimbo().uid();
    user.displayName = record.nickname;
    user.avatarId = AvatarIdOf(record.PLAYER_SKIN);
    user.score = record.highScore;
    std::optional<std::string> code =
        countryData ? LeaderboardAnswer::CountryCode(countryData->CountryCode()) : std::nullopt;
    user.country = code.value_or("unknow");
}

// A single pass is enough: an exact match returns at once, and the first "unknow" flag is
// remembered in case none comes. The result is null when neither exists, and it points into
// countries, so refilling that list invalidates it.
const ResourceFile* RankingController::GetFlagByCountryCode(const std::string& code) const {
    const ResourceFile* unknown = nullptr;
    for (const ResourceFile& flag : countries) {
        if (flag.name == code) return &flag;
        if (!unknown && flag.name == "unknow") unknown = &flag;
    }
    return unknown;
}

void RankingController::GetCountryCode() {
    std::string url = geolocationUrl.empty() ? platform::Settings::Shared().GeolocationUrl() : geolocationUrl;
    engine::Ref<RankingController> self(this);
    WebFetch::GetHtml(url).OnComplete([self](const std::string& body) {
        // An empty answer keeps the country data already held, whereas a body that cannot be read
        // clears it.
        if (!self || body.empty()) return;
        self->countryData = CountryData::FromJsonText(body);
        if (!self->countryData) Log::Warning("leaderboard: the geolocation answer is not a JSON object");
    });
}

void RankingController::GetAllCountrySprites() {
    std::filesystem::path folder =
        flagDirectory.empty() ? DataManager::ResourceRoot() / "assets" / "flag" : flagDirectory;
    countries = ListResourceFolder(folder, ".svg");
    if (countries.empty()) Log::Warning("leaderboard: no flag images in " + folder.string());
}

std::vector<RankingUser> RankingController::ListedEntries() const {
    return Ranked(serviceEntries_.empty() ? LeaderboardTotal() : serviceEntries_);
}

engine::Pending<std::optional<int>> RankingController::RequestSelfRank() const {
    engine::Pending<std::optional<int>> place;
    std::optional<std::string> id = Nimbo().uid();
    std::string base = rankUrl.empty() ? platform::Settings::Shared().RankUrl() : rankUrl;
    // The result is completed on the spot, so a caller gets an answer without a request being
    // made. It looks the same as an empty reply later on, so none does not tell why the rank is
    // unknown.
    if (!id || base.empty()) {
        place.Complete(std::nullopt);
        return place;
    }
    std::string uid = *id;
    // The slash is added here, so the base address should not end in one.
    WebFetch::GetHtml(base + "/" + uid).OnComplete([place, uid](const std::string& body) {
        place.Complete(body.empty() ? std::nullopt : LeaderboardAnswer::ReadRank(body, uid));
    });
    return place;
}
