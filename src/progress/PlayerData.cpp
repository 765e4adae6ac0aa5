/*
 * Turns the player record into JSON text and back. Saving goes from ToJsonText through ToJson,
 * which calls the ToJson of each nested record; loading goes from FromJsonText through a
 * FieldReader into Read. The two directions are linked only by their key strings, matched here
 * with exact case, so a key changed on one side alone makes that field fall back to its default on
 * the next load. A new stored field needs a line in both.
 */
#include "progress/PlayerData.h"

#include "progress/FieldReader.h"

namespace {

template <class T>
nlohmann::ordered_json ListToJson(const std::vector<T>& list) {
    // Starts as an explicit array so that an empty list is written as [] and not as null, which
    // the list reader would note as a wrong type.
    nlohmann::ordered_json json = nlohmann::ordered_json::array();
    for (const T& entry : list) json.push_back(entry.ToJson());
    return json;
}

// An unset text is written as null, which the optional overload of Read turns back into no value,
// so unset and set texts stay distinct across a save.
nlohmann::ordered_json OptionalText(const std::optional<std::string>& text) {
    return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}

}  // namespace

void SaveDataItem::Read(const FieldReader& reader) {
    reader.Read("id", id);
    reader.Read("name", name);
    reader.Read("displayName", displayName);
    // Enums accept any whole number, so a status, type or unlockType read from a record may match
    // no named value.
    reader.Read("status", status);
    reader.Read("type", type);
    reader.Read("unlockType", unlockType);
}

nlohmann::ordered_json SaveDataItem::ToJson() const {
    nlohmann::ordered_json json;
    json["id"] = id;
    json["name"] = name;
    json["displayName"] = displayName;
    json["status"] = static_cast<int>(status);
    json["type"] = static_cast<int>(type);
    json["unlockType"] = static_cast<int>(unlockType);
    return json;
}

void RankingUser::Read(const FieldReader& reader) {
    reader.Read("uid", uid);
    reader.Read("displayName", displayName);
    reader.Read("avatarId", avatarId);
    reader.Read("score", score);
    reader.Read("rank", rank);
    reader.Read("country", country);
}

nlohmann::ordered_json RankingUser::ToJson() const {
    nlohmann::ordered_json json;
    json["uid"] = OptionalText(uid);
    json["displayName"] = OptionalText(displayName);
    json["avatarId"] = avatarId;
    json["score"] = score;
    json["rank"] = rank;
    json["country"] = OptionalText(country);
    return json;
}

// Values read with ReadCount are pulled into range, while those read with Read keep their default
// when unusable. A highScore of 3000000000 thus loads as 2147483647 instead of being lost.
void PlayerData::Read(const FieldReader& reader) {
    reader.ReadCount("gold", gold);
    reader.ReadCount("level", level);
    reader.Read("nickname", nickname);
    reader.Read("vibrations", vibrations);
    reader.Read("collections", collections);
    // The one count here that may go below 0: a stored -1 survives, and -4 becomes -1.
    reader.ReadCount("dayLoginCount", dayLoginCount, -1);
    reader.ReadCount("lastDayLogin", lastDayLogin);
    reader.ReadCount("buyShopCount", buyShopCount);
    reader.Read("timeCdWatchAds", timeCdWatchAds);
    reader.Read("PLAYER_SKIN", PLAYER_SKIN);
    reader.Read("TOFU_SKIN", TOFU_SKIN);
    reader.Read("ENERMY_ACC", ENERMY_ACC);
    reader.Read("ENERMY_HEAD", ENERMY_HEAD);
    reader.Read("sound", sound);
    reader.Read("music", music);
    reader.ReadCount("curLevelSkin", curLevelSkin);
    reader.Read("isFirstTimeOpenGift", isFirstTimeOpenGift);
    reader.Read("hasRated", hasRated);
    reader.Read("timeCdEvent", timeCdEvent);
    reader.Read("eventList", eventList);
    reader.Read("halloweenEventList", halloweenEventList);
    reader.Read("playerEventDatas", playerEventDatas);
    reader.Read("eventIdHasClaim", eventIdHasClaim);
    reader.Read("currentlyClassicMode", currentlyClassicMode);
    reader.Read("preShielded", preShielded);
    reader.Read("preRocketed", preRocketed);
    reader.ReadCount("highScore", highScore);
    reader.ReadCount("totalScore", totalScore);
    reader.ReadCount("gravityHighScore", gravityHighScore);
    reader.ReadCount("gravityTotalScore", gravityTotalScore);
    reader.ReadCount("unlockedSpaceLevel", unlockedSpaceLevel);
    reader.ReadCount("unlockedCrowLevel", unlockedCrowLevel);
    reader.ReadCount("unlockedGhostLevel", unlockedGhostLevel);
    reader.ReadCount("unlockedTogeLevel", unlockedTogeLevel);
    reader.ReadCount("playedGames", playedGames);
    reader.ReadCount("curDailyCointClaim", curDailyCointClaim);
    // Rebuilt from a default RankingUser, so keys missing inside the nested object do not keep
    // earlier values.
    reader.Read("ranking", ranking);
    reader.Read("leaderboard", leaderboard);
    reader.Read("rankingFetchTime", rankingFetchTime);
    reader.Read("christmasEventList", christmasEventList);
    reader.Read("eventSeason", eventSeason);
    reader.Read("eventSeasonEnd", eventSeasonEnd);
}

// ordered_json keeps insertion order, so the text lists the keys in the order of these lines.
// Loading looks keys up by name and does not depend on it.
nlohmann::ordered_json PlayerData::ToJson() const {
    nlohmann::ordered_json json;
    json["gold"] = gold;
    json["level"] = level;
    json["nickname"] = nickname;
    json["vibrations"] = vibrations;
    json["collections"] = ListToJson(collections);
    json["dayLoginCount"] = dayLoginCount;
    json["lastDayLogin"] = lastDayLogin;
    json["buyShopCount"] = buyShopCount;
    json["timeCdWatchAds"] = timeCdWatchAds;
    json["PLAYER_SKIN"] = PLAYER_SKIN;
    json["TOFU_SKIN"] = TOFU_SKIN;
    json["ENERMY_ACC"] = ENERMY_ACC;
    json["ENERMY_HEAD"] = ENERMY_HEAD;
    json["sound"] = sound;
    json["music"] = music;
    json["curLevelSkin"] = curLevelSkin;
    json["isFirstTimeOpenGift"] = isFirstTimeOpenGift;
    json["hasRated"] = hasRated;
    json["timeCdEvent"] = timeCdEvent;
    json["eventList"] = ListToJson(eventList);
    json["halloweenEventList"] = ListToJson(halloweenEventList);
    json["playerEventDatas"] = ListToJson(playerEventDatas);
    json["eventIdHasClaim"] = eventIdHasClaim;
    json["currentlyClassicMode"] = currentlyClassicMode;
    json["preShielded"] = preShielded;
    json["preRocketed"] = preRocketed;
    json["highScore"] = highScore;
    json["totalScore"] = totalScore;
    json["gravityHighScore"] = gravityHighScore;
    json["gravityTotalScore"] = gravityTotalScore;
    json["unlockedSpaceLevel"] = unlockedSpaceLevel;
    json["unlockedCrowLevel"] = unlockedCrowLevel;
    json["unlockedGhostLevel"] = unlockedGhostLevel;
    json["unlockedTogeLevel"] = unlockedTogeLevel;
    json["playedGames"] = playedGames;
    json["curDailyCointClaim"] = curDailyCointClaim;
    json["ranking"] = ranking.ToJson();
    json["leaderboard"] = ListToJson(leaderboard);
    json["rankingFetchTime"] = rankingFetchTime;
    json["christmasEventList"] = ListToJson(christmasEventList);
    json["eventSeason"] = eventSeason;
    json["eventSeasonEnd"] = eventSeasonEnd;
    return json;
}

// The -1 gives compact text on a single line. Each invalid sequence is stored as the Unicode
// replacement character, so the original bytes do not come back on load.
std::string PlayerData::ToJsonText() const {
    // Replace bad UTF-8 (a nickname typed on some keyboard) instead of throwing.
    return ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Returns no value only if the text is not JSON or its top level is not an object. An empty object
// gives a record of defaults, and a partly damaged one still loads, with the bad fields reported
// in issues.
std::optional<PlayerData> PlayerData::FromJsonText(const std::string& text, std::vector<std::string>* issues,
                                                   std::vector<std::string>* clamps) {
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    PlayerData record;
    FieldReader reader(json, false, issues);
    // The clamp list has to be set before Read starts, because nested readers copy the pointer
    // when they are created.
    record.Read(reader.NoteClampsIn(clamps));
    return record;
}

// Returns the first entry with this id, or null. The pointer goes into the collections vector, so
// adding or removing entries can invalidate it.
SaveDataItem* PlayerData::FindCollection(int id) {
    for (SaveDataItem& entry : collections) {
        if (entry.id == id) return &entry;
    }
    return nullptr;
}

const SaveDataItem* PlayerData::FindCollection(int id) const {
    for (const SaveDataItem& entry : collections) {
        if (entry.id == id) return &entry;
    }
    return nullptr;
}

namespace {
// Record is deduced as const or non-const PlayerData, so one mapping serves both the getter and
// the setter. It must return a reference, since UnlockChallengeLevel writes through it.
template <class Record>
auto& UnlockedField(Record& record, int challengeType) {
    switch (challengeType) {
        case 1: return record.unlockedSpaceLevel;
        case 2: return record.unlockedCrowLevel;
        case 3: return record.unlockedGhostLevel;
        // Any number other than 1, 2 or 3 lands here, including 0 and negative ones.
        default: return record.unlockedTogeLevel;
    }
}
}  // namespace

int PlayerData::UnlockedChallengeLevel(int challengeType) const { return UnlockedField(*this, challengeType); }

void PlayerData::UnlockChallengeLevel(int challengeType, int level) {
    int& field = UnlockedField(*this, challengeType);
    // Progress only goes up: with 5 stored, level 3 changes nothing and level 7 stores 7.
    if (field < level) field = level;
}
