/*
 * Checks how a PlayerData record travels to JSON text and back through ToJsonText and
 * FromJsonText. A filled record is written, read and written again, and the two texts are
 * compared, which needs no equality operator on the record. Other cases hand made-up text to the
 * reader and look for one of three outcomes: no record when the text is not a JSON object, the
 * default plus an entry in the issue list when a value has the wrong type, or a limited value plus
 * an entry in the clamp list when a counter is out of range. The last test covers Counter::Add,
 * which stops at the same Counter::kMax the reader uses.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "progress/Counter.h"
#include "progress/PlayerData.h"

namespace {

using ItemStatus = SaveDataItem::ItemStatus;

// Every field away from its default, so a field that is not written or not read shows.
PlayerData FullRecord() {
    PlayerData record;
    record.gold = 1234;
    record.level = 3;
    // The quotation marks must be escaped on writing and unescaped on reading, or the round trip
    // fails.
    record.nickname = "Mochi \"the\" Cat";
    record.vibrations = false;
    record.collections = {{101, "cat_1", "Classic Tabby", ItemStatus::HasUsed, ItemType::PlayerSkin,
                           ItemUnlockType::HighestScore},
                          {205, "tofu_5", "Matcha Tofu", ItemStatus::HasUnlocked, ItemType::TofuSkin,
                           ItemUnlockType::DailyLogin}};
    record.dayLoginCount = 17;
    record.lastDayLogin = 365;
    record.buyShopCount = 4;
    record.timeCdWatchAds = 4102444800LL;  // beyond 32 bits
    record.PLAYER_SKIN = "cat_7";
    record.TOFU_SKIN = "tofu_3";
    record.ENERMY_ACC = "hat";
    record.ENERMY_HEAD = "boss_2";
    record.sound = false;
    record.music = false;
    record.curLevelSkin = 2;
    record.isFirstTimeOpenGift = false;
    record.hasRated = true;
    record.timeCdEvent = 99;
    record.eventList = {{7, 70, EventType::HighScore, RewardType::TofuSkin, 213}};
    record.halloweenEventList.push_back({});
    record.halloweenEventList[0].id = 101;
    record.halloweenEventList[0].value = 50;
    record.halloweenEventList[0].type = EventType::HighScore;
    record.halloweenEventList[0].rewardType = RewardType::Coin;
    // The reward here is a list, while the eventList entry above holds the single number 213 under
    // the same JSON key. Both shapes have to survive the round trip.
    record.halloweenEventList[0].reward = {100, 5};
    record.playerEventDatas = {{EventType::TotalScore, 420}, {EventType::HighScore, 61}};
    record.eventIdHasClaim = {101, 204};
    record.eventSeason = "christmas";
    record.eventSeasonEnd = 4102444800LL;
    record.currentlyClassicMode = false;
    record.preShielded = true;
    record.preRocketed = true;
    record.highScore = 88;
    record.totalScore = 4321;
    record.gravityHighScore = 21;
    record.gravityTotalScore = 400;
    record.unlockedSpaceLevel = 2;
    record.unlockedCrowLevel = 3;
    record.unlockedGhostLevel = 4;
    record.unlockedTogeLevel = 5;
    record.playedGames = 77;
    record.curDailyCointClaim = 60;
    record.ranking = {"uid-1", "Mochi", 7, 88, 3, "JP"};
    // The second row has no strings at all, so the round trip also covers absent values inside a
    // list; they must come out as null and be read back as absent.
    record.leaderboard = {{"uid-2", "Tama", 2, 120, 1, "FR"}, {std::nullopt, std::nullopt, 0, 0, 0, std::nullopt}};
    // The half second is exact in binary and would be lost if the time were read as a whole
    // number.
    record.rankingFetchTime = 1700000000.5;
    record.christmasEventList.push_back({});
    record.christmasEventList[0].id = 204;
    record.christmasEventList[0].value = 1000;
    record.christmasEventList[0].type = EventType::TotalScore;
    record.christmasEventList[0].rewardType = RewardType::CatSkin;
    record.christmasEventList[0].reward = {139};
    return record;
}

// Needs the ordered JSON type: it iterates in the order the keys stand in the text, whereas plain
// nlohmann::json sorts them by name and would hide a changed order.
std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

}  // namespace

TEST(PlayerData, RoundTripKeepsEveryFieldAndTheKeyOrder) {
    std::string text = FullRecord().ToJsonText();
    std::vector<std::string> issues;
    std::optional<PlayerData> read = PlayerData::FromJsonText(text, &issues);
    ASSERT_TRUE(read);
    EXPECT_TRUE(issues.empty());
    // Comparing texts catches a value that is written but not read back. A field the writer leaves
    // out would be missing from both texts and pass here, which is why the key lists below are
    // needed too.
    EXPECT_EQ(read->ToJsonText(), text);

    auto json = nlohmann::ordered_json::parse(text);
    // The expected order is that of the written text, not the order in which FullRecord sets the
    // fields: eventSeason and eventSeasonEnd come last here. A field added to the record's JSON
    // has to be added at its place in this list.
    const std::vector<std::string> recordOrder = {
        "gold", "level", "nickname", "vibrations", "collections", "dayLoginCount", "lastDayLogin", "buyShopCount",
        "timeCdWatchAds", "PLAYER_SKIN", "TOFU_SKIN", "ENERMY_ACC", "ENERMY_HEAD", "sound", "music", "curLevelSkin",
        "isFirstTimeOpenGift", "hasRated", "timeCdEvent", "eventList", "halloweenEventList", "playerEventDatas",
        "eventIdHasClaim", "currentlyClassicMode", "preShielded", "preRocketed", "highScore", "totalScore",
        "gravityHighScore", "gravityTotalScore", "unlockedSpaceLevel", "unlockedCrowLevel", "unlockedGhostLevel",
        "unlockedTogeLevel", "playedGames", "curDailyCointClaim", "ranking", "leaderboard", "rankingFetchTime",
        "christmasEventList", "eventSeason", "eventSeasonEnd"};
    EXPECT_EQ(Keys(json), recordOrder);
    EXPECT_EQ(Keys(json["collections"][0]),
              (std::vector<std::string>{"id", "name", "displayName", "status", "type", "unlockType"}));
    EXPECT_EQ(Keys(json["ranking"]),
              (std::vector<std::string>{"uid", "displayName", "avatarId", "score", "rank", "country"}));
    EXPECT_EQ(Keys(json["halloweenEventList"][0]),
              (std::vector<std::string>{"id", "value", "type", "rewardType", "reward"}));
    EXPECT_EQ(Keys(json["eventList"][0]), (std::vector<std::string>{"id", "value", "type", "rewardType", "reward"}));
    EXPECT_EQ(Keys(json["playerEventDatas"][0]), (std::vector<std::string>{"type", "value"}));
    // Enumerations as their numbers, long values intact.
    EXPECT_EQ(json["collections"][1]["status"], 1);
    // The second entry was built with HasUnlocked and DailyLogin, which are stored as 1 and 3.
    // Renumbering either enumeration would give existing saved text another meaning.
    EXPECT_EQ(json["collections"][1]["unlockType"], 3);
    EXPECT_EQ(json["timeCdWatchAds"], 4102444800LL);
    EXPECT_TRUE(json["leaderboard"][1]["uid"].is_null());
}

TEST(PlayerData, NewRecordIsCompactWithNullRankingStrings) {
    std::string text = PlayerData{}.ToJsonText();
    // No newline, and no space after a colon, means the text is written without indentation. The
    // defaults contain neither sequence, so a match could only come from formatting.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find(": "), std::string::npos);
    // Searching for a run of neighbouring keys pins the defaults, their order and the compact form
    // in one step. Note the login count, which starts at -1 and not at 0.
    EXPECT_NE(text.find(R"("nickname":"Quelpa Cat","vibrations":true,"collections":[],"dayLoginCount":-1,)"),
              std::string::npos)
        << text;
    // Absent strings are written as null and not left out, so the ranking object has the same six
    // keys whether or not it is filled.
    EXPECT_NE(text.find(R"("ranking":{"uid":null,"displayName":null,"avatarId":0,"score":0,"rank":0,"country":null})"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("unlockedSpaceLevel":1,"unlockedCrowLevel":1,"unlockedGhostLevel":1,"unlockedTogeLevel":1)"),
              std::string::npos);
}

TEST(PlayerData, OlderRecordWithoutNewerListsKeepsItsValues) {
    auto json = nlohmann::ordered_json::parse(FullRecord().ToJsonText());
    json.erase("christmasEventList");
    json.erase("leaderboard");
    // The reader has to ignore a key it does not know. It is not carried along either, since the
    // text written at the end must equal that of a record that never had it.
    json["someFutureField"] = {1, 2, 3};
    std::optional<PlayerData> read = PlayerData::FromJsonText(json.dump());
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->christmasEventList.empty());
    EXPECT_TRUE(read->leaderboard.empty());
    // Starting from the same full record and emptying just the two lists means that any other
    // field disturbed by the missing keys would show up as a difference.
    PlayerData expected = FullRecord();
    expected.christmasEventList.clear();
    expected.leaderboard.clear();
    EXPECT_EQ(read->ToJsonText(), expected.ToJsonText());
}

TEST(PlayerData, WrongTypesKeepTheDefaultAndAreReported) {
    std::vector<std::string> issues;
    // One text mixes many faults, so the test also proves that a refused field does not stop the
    // reading of those after it: "sound", the last key, still arrives as false.
    std::optional<PlayerData> read = PlayerData::FromJsonText(
        R"({"gold":"lots","level":2.0,"nickname":null,"vibrations":0,"highScore":12.5,"totalScore":99999999999,
            "PLAYER_SKIN":7,"collections":[{"id":"x","name":"cat_2","status":2},17],"ranking":"none",
            "eventIdHasClaim":[1,"two",3],"rankingFetchTime":true,"sound":false})",
        &issues);
    ASSERT_TRUE(read);
    PlayerData defaults;
    EXPECT_EQ(read->gold, 0);
    EXPECT_EQ(read->level, 2);  // a whole number written as a float still counts
    EXPECT_EQ(read->nickname, defaults.nickname);
    // The stored 0 is not taken as false; a flag has to be a JSON boolean, so the default true
    // stays.
    EXPECT_TRUE(read->vibrations);
    // 12.5 is refused and not rounded, unlike the 2.0 of "level", which has no fraction and is
    // read as 2.
    EXPECT_EQ(read->highScore, 0);
    EXPECT_EQ(read->totalScore, Counter::kMax);  // a counter beyond int range stops at the top
    EXPECT_EQ(read->PLAYER_SKIN, "cat_1");
    // The list had two elements. The bare 17 is not an object and is dropped, while the first
    // stays although its id is unusable: the id falls back to 0 and name and status are still
    // read.
    ASSERT_EQ(read->collections.size(), 1u);
    EXPECT_EQ(read->collections[0].id, 0);
    EXPECT_EQ(read->collections[0].name, "cat_2");
    EXPECT_EQ(read->collections[0].status, ItemStatus::HasClaim);
    EXPECT_FALSE(read->ranking.uid);
    // The text "two" is skipped and the numbers around it close up, so positions in this list can
    // shift on reading.
    EXPECT_EQ(read->eventIdHasClaim, (std::vector<int>{1, 3}));
    EXPECT_EQ(read->rankingFetchTime, 0);
    EXPECT_FALSE(read->sound);
    // Issues are named by path, with the index for list elements, such as collections[0].id. Only
    // the presence of these names is checked, so further issues or another order would not fail
    // the test.
    for (const char* key : {"gold", "nickname", "vibrations", "highScore", "PLAYER_SKIN",
                            "collections[0].id", "collections[1]", "ranking", "rankingFetchTime"}) {
        EXPECT_NE(std::find(issues.begin(), issues.end(), key), issues.end()) << key;
    }
}

TEST(PlayerData, TextThatIsNoRecordGivesNone) {
    // These inputs fail in different ways: empty text, valid JSON whose top level is not an
    // object, an object cut short, an unquoted key, and bytes that are not UTF-8. The parser of
    // nlohmann::json throws on broken text by default, and an exception escaping from the reader
    // would fail the test as well.
    for (const char* text : {"", "null", "[]", "42", "\"PlayerData\"", "{\"gold\":", "{gold:1}", "\xff\xfe{}"}) {
        EXPECT_FALSE(PlayerData::FromJsonText(text)) << text;
    }
    // An empty object is the smallest valid record; with no keys present, the fields keep their
    // defaults.
    EXPECT_TRUE(PlayerData::FromJsonText("{}"));
}

TEST(PlayerData, BadUtf8InANicknameDoesNotBreakSaving) {
    PlayerData record;
    // The byte 0xff cannot occur in UTF-8, and by default nlohmann's dump throws on such a string.
    // Without special handling in ToJsonText a single nickname like this would prevent the whole
    // record from being written.
    record.nickname = "Tama\xff";
    std::string text = record.ToJsonText();
    std::optional<PlayerData> read = PlayerData::FromJsonText(text);
    ASSERT_TRUE(read);
    // Only the four readable letters are compared, which leaves open what takes the place of the
    // invalid byte.
    EXPECT_EQ(read->nickname.substr(0, 4), "Tama");
}

struct CounterCase {
    // Kept as text because the spelling decides the type the parser gives it: 2147483647 becomes
    // an integer, 2147483647.0 a floating-point number, and both have to be read alike.
    const char* stored;  // the JSON number as stored
    int read;            // what every counter reads it as
    bool noted;          // listed among the clamped values
};

class CounterRead : public ::testing::TestWithParam<CounterCase> {};

// Every stored counter is held within 0 .. 2^31 - 1 however the number was written.
TEST_P(CounterRead, EveryCounterIsHeldInRange) {
    const CounterCase& c = GetParam();
    const char* keys[] = {"gold", "level", "buyShopCount", "curLevelSkin", "highScore", "totalScore",
                          "gravityHighScore", "gravityTotalScore", "unlockedSpaceLevel", "playedGames",
                          "curDailyCointClaim", "dayLoginCount", "lastDayLogin"};
    nlohmann::json json = nlohmann::json::object();
    for (const char* key : keys) json[key] = nlohmann::json::parse(c.stored);
    // The counter inside an event entry has the same limits as those at the top level. The
    // explicit array call makes the inner pairs one object within a list of one element.
    json["playerEventDatas"] = nlohmann::json::array({{{"type", 0}, {"value", nlohmann::json::parse(c.stored)}}});
    std::vector<std::string> issues;
    std::vector<std::string> clamps;
    // Clamped values go to a third argument, apart from the issues: a number out of range is still
    // usable, so the issue list has to stay empty.
    std::optional<PlayerData> read = PlayerData::FromJsonText(json.dump(), &issues, &clamps);
    ASSERT_TRUE(read);
    EXPECT_TRUE(issues.empty());
    // The login count has -1 as its lower limit where the other counters have 0. A stored
    // -1000000000 is therefore read as -1 here and as 0 elsewhere, while a stored 0 stays 0 for
    // all of them.
    int dayLoginCount = c.read == 0 && std::string(c.stored).front() == '-' ? -1 : c.read;  // -1: never counted
    for (int value : {read->gold, read->level, read->buyShopCount, read->curLevelSkin, read->highScore,
                      read->totalScore, read->gravityHighScore, read->gravityTotalScore, read->unlockedSpaceLevel,
                      read->playedGames, read->curDailyCointClaim, read->lastDayLogin,
                      read->playerEventDatas.at(0).value}) {
        EXPECT_EQ(value, c.read) << c.stored;
    }
    EXPECT_EQ(read->dayLoginCount, dayLoginCount);
    EXPECT_EQ(clamps.empty(), !c.noted) << c.stored;
    if (c.noted) {
        // A note reads like "gold 2147483648 -> 2147483647". The number passes through parse and
        // dump because the library's own spelling can differ from the stored one: 1e300 is printed
        // as 1e+300.
        EXPECT_NE(std::find(clamps.begin(), clamps.end(), std::string("gold ") + nlohmann::json::parse(c.stored).dump() +
                                                               " -> " + std::to_string(c.read)),
                  clamps.end());
    }
}

// The values sit on either side of type limits: 2147483647 is the last that fits and the next is
// clamped, 18446744073709551615 fits only an unsigned 64-bit integer, and -9223372036854775808 is
// the smallest signed one. The two of size 1e300 fit no 64-bit integer, so they have to be
// compared with the limits before any conversion, which would be undefined for them.
INSTANTIATE_TEST_SUITE_P(Edges, CounterRead,
                         ::testing::Values(CounterCase{"2147483647", Counter::kMax, false},
                                           CounterCase{"2147483648", Counter::kMax, true},
                                           CounterCase{"18446744073709551615", Counter::kMax, true},
                                           CounterCase{"2147483647.0", Counter::kMax, false},
                                           CounterCase{"1e300", Counter::kMax, true},
                                           CounterCase{"0", 0, false},
                                           CounterCase{"-1000000000", 0, true},
                                           CounterCase{"-9223372036854775808", 0, true},
                                           CounterCase{"-1e300", 0, true}));

TEST(PlayerData, NonNumbersAndFractionsInCountersKeepTheDefault) {
    std::vector<std::string> issues;
    std::optional<PlayerData> read =
        PlayerData::FromJsonText(R"({"gold":12.5,"playedGames":"9","totalScore":null,"dayLoginCount":[]})", &issues);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->gold, 0);
    EXPECT_EQ(read->playedGames, 0);
    EXPECT_EQ(read->totalScore, 0);
    EXPECT_EQ(read->dayLoginCount, -1);
    // The list follows the order in which the record's fields are written, not the order of the
    // text, where "playedGames" comes second. A null counts as a wrong type and is listed too.
    EXPECT_EQ(issues, (std::vector<std::string>{"gold", "dayLoginCount", "totalScore", "playedGames"}));
}

TEST(PlayerData, TimesBeyondSixtyFourBitsAreRefused) {
    std::vector<std::string> issues;
    // 9.223372036854775808e18 is exactly 2^63, one more than the largest signed 64-bit value.
    // Unlike a counter, a time out of range is not moved to the nearest limit: it keeps the
    // default 0 and is listed as an issue.
    std::optional<PlayerData> read =
        PlayerData::FromJsonText(R"({"timeCdWatchAds":9.223372036854775808e18,"timeCdEvent":-1e300})", &issues);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->timeCdWatchAds, 0);
    EXPECT_EQ(read->timeCdEvent, 0);
    EXPECT_EQ(issues.size(), 2u);
}

TEST(Counter, AdditionsSaturateAtBothEnds) {
    EXPECT_EQ(Counter::Add(Counter::kMax, 1), Counter::kMax);
    EXPECT_EQ(Counter::Add(Counter::kMax - 1, 1), Counter::kMax);
    // The true sum, 2147483652, does not fit an int, so the addition has to be done in a wider
    // type or checked beforehand.
    EXPECT_EQ(Counter::Add(5, Counter::kMax), Counter::kMax);
    EXPECT_EQ(Counter::Add(5, -6), 0);
    EXPECT_EQ(Counter::Add(0, INT64_MIN), 0);
    // The amount alone fills 64 bits, so even a 64-bit sum could overflow with a larger first
    // operand.
    EXPECT_EQ(Counter::Add(0, INT64_MAX), Counter::kMax);
    // The optional third argument replaces the lower limit of 0. With -1, as the login count uses,
    // -1 + 1 gives 0, and -1 - 1 would be -2 and is held at -1.
    EXPECT_EQ(Counter::Add(-1, 1, -1), 0);
    EXPECT_EQ(Counter::Add(-1, -1, -1), -1);
}
