/*
 * Checks the small helpers shared by the interface: number and time conversion, button tweens,
 * shuffling, fetching a page, the store link and cutting sprites. The tween and download tests
 * advance the fixture's world to let the work finish, while the others compare results directly.
 */
#include <map>

#include "ShellFixture.h"
#include "engine/tween/Tweens.h"
#include "support/WebWait.h"
#include "platform/Settings.h"
#include "ui/Ultils.h"

using namespace engine;

namespace {

class UltilsTest : public WorldFixture {};

// The zero goes in front of whatever is not above nine, with no regard for the sign, so -1 becomes
// "0-1" while 123 stays as it is.
TEST_F(UltilsTest, FormatNumberTimePadsEverythingNotAboveNine) {
    std::map<int, std::string> cases{{0, "00"}, {7, "07"}, {9, "09"}, {10, "10"}, {59, "59"},
                                     {123, "123"}, {-1, "0-1"}, {-3, "0-3"}};
    for (auto& [value, text] : cases) EXPECT_EQ(Ultils::FormatNumberTime(value), text) << value;
}

// The seconds follow from the date and clock fields as they stand, with no zone shift: 2 January
// 1970 at 00:00:01 is 86400 + 1 = 86401. Times before 1970 come out negative and must convert back
// too.
TEST_F(UltilsTest, UnixTimesCountTheClockValueFrom1970) {
    struct Case {
        DateTime time;
        double seconds;
    } cases[] = {
        {{1970, 1, 1, 0, 0, 0}, 0},
        {{1970, 1, 2, 0, 0, 1}, 86401},
        {{2000, 2, 29, 12, 30, 15}, 951827415},
        {{2026, 12, 23, 10, 0, 0}, 1798020000},
        {{1969, 12, 31, 23, 59, 59}, -1},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Ultils::ConvertToUnixTime(c.time), c.seconds) << c.time.ToString();
        DateTime back = Ultils::ConvertFromUnixTime(c.seconds);
        EXPECT_EQ(back.ToString(), c.time.ToString());
    }
    DateTime leap = Ultils::ConvertFromUnixTime(951827415.75);
    // Days are counted from 1, so 29 February is 31 + 29 = 60.
    EXPECT_EQ(leap.dayOfYear, 60);
    EXPECT_EQ(leap.dayOfWeek, 2) << "29 February 2000 was a Tuesday";
    // The round trip keeps the clock value of any local time, whatever the zone.
    FixedClock clock(1798020000, 9 * 3600);
    DateTime local = clock.Now();
    EXPECT_EQ(Ultils::ConvertFromUnixTime(Ultils::ConvertToUnixTime(local)).ToString(), local.ToString());
}

TEST_F(UltilsTest, ShowBtnGrowsFromNothingAndHideBtnCallsBackBeforeDeactivating) {
    GameObject* button = GameObject::Create("Button");
    button->SetActive(false);
    Ultils::ShowBtn(button->transform());
    EXPECT_TRUE(button->activeSelf()) << "usable from the first moment";
    EXPECT_EQ(button->transform().localScale().x, 0);
    Seconds(0.2f);
    // The growth overshoots: about 1.2 after 0.2 seconds, then back to 1 by 0.35.
    EXPECT_NEAR(button->transform().localScale().x, 1.2f, 0.02f);
    Seconds(0.15f);
    EXPECT_NEAR(button->transform().localScale().x, 1.f, 1e-4);

    bool activeWhenCalled = false;
    // The callback notes whether the button is active at the moment it runs, which proves the
    // order: callback first, deactivation after.
    Ultils::HideBtn(button->transform(), [&] { activeWhenCalled = button->activeSelf(); });
    Seconds(0.2f);
    EXPECT_TRUE(button->activeSelf());
    Seconds(0.15f);
    EXPECT_TRUE(activeWhenCalled);
    EXPECT_FALSE(button->activeSelf());

    button->SetActive(true);
    Ultils::HideBtn(button->transform());
    Seconds(0.35f);
    EXPECT_FALSE(button->activeSelf()) << "no callback still hides it";
}

// For an interactable button the scale swings between 1 and 0.9. Calling ReadyBtn again once the
// button is not interactable has to end the tween and put the scale back to 1 at once, or the
// button would stay at whatever size the pulse had reached.
TEST_F(UltilsTest, ReadyBtnPulsesAndStopsAtScaleOne) {
    auto* button = GameObject::Create("Button")->AddComponent<ui::Button>();
    Ultils::ReadyBtn(*button);
    Seconds(0.5f);
    float mid = button->transform().localScale().x;
    EXPECT_LT(mid, 1.f);
    EXPECT_GT(mid, 0.9f);
    Seconds(5);
    EXPECT_GT(button->transform().localScale().x, 0.899f) << "it yo-yos for ever";
    button->interactable = false;
    Ultils::ReadyBtn(*button);
    EXPECT_EQ(button->transform().localScale().x, 1.f);
    Seconds(0.5f);
    EXPECT_EQ(button->transform().localScale().x, 1.f) << "the pulse is gone";
}

// With 2000 fair shuffles the share of swaps has a standard deviation of about 0.011, so the
// tolerance of 0.05 is over four of them and a chance failure is very rare.
TEST_F(UltilsTest, ShuffleOfTwoSwapsAboutHalfTheTime) {
    int swapped = 0;
    for (int i = 0; i < 2000; ++i) {
        std::vector<int> list{1, 2};
        Ultils::Shuffle(list);
        swapped += list[0] == 2;
    }
    EXPECT_NEAR(swapped / 2000.0, 0.5, 0.05);
    std::vector<int> empty;
    Ultils::Shuffle(empty);
    std::vector<int> one{7};
    Ultils::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});
    std::vector<int> many{1, 2, 3, 4, 5, 6, 7, 8};
    Ultils::Shuffle(many);
    // Sorting removes the order, so the comparison shows that no element was lost or doubled.
    std::sort(many.begin(), many.end());
    EXPECT_EQ(many, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(UltilsTest, GetHtmlOnADeadHostIsTheEmptyText) {
    // Nothing normally listens on port 1, so the connection fails. The failure must still complete
    // the pending result, with an empty text, instead of leaving the caller waiting.
    Pending<std::string> page = Ultils::GetHtml("http://127.0.0.1:1/");
    ASSERT_TRUE(StepUntil(world, [&] { return page.isDone(); }));
    EXPECT_EQ(page.value(), "");
}

TEST_F(UltilsTest, StoreLinkIsTheMarketLinkOfThePackage) {
    EXPECT_EQ(Ultils::GetUrlGameOnStore(), "market://details?id=" + platform::Settings::Shared().packageIdentifier);
}

TEST_F(UltilsTest, GetSpriteCutsTheRectangleCountedFromTheBottom) {
    ui::Bitmap texture;
    texture.width = 2;
    texture.height = 2;
    // Rows top to bottom: red, green over blue, white.
    texture.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    // The arguments are x, y, width and height. Since y counts from the bottom while the rows are
    // stored from the top, y = 0 means the second stored row.
    ui::SpritePtr cut = Ultils::GetSprite(texture, 0, 0, 1, 1);
    EXPECT_EQ(cut->size, (Vec2{1, 1}));
    ui::SpritePtr wide = Ultils::GetSprite(texture, 0, 1, 2, 1);
    EXPECT_EQ(wide->size, (Vec2{2, 1}));
    // From x = 1 a width of 2 would reach 3 in a texture 2 wide. The result is still a sprite,
    // with size zero, and not a null pointer.
    EXPECT_EQ(Ultils::GetSprite(texture, 1, 1, 2, 2)->size, (Vec2{0, 0})) << "outside the texture";
}

}  // namespace
