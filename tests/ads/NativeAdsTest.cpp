/*
 * These tests drive the ad controller through a recording plugin: they feed it the answers the
 * native side would send, step simulated time, and read back the calls it made. StartAds applies
 * the remote settings and comes first where ads are requested, because the answers only mean
 * something once the controller is running. A delivered ad enters a small stock, from which both
 * the on-screen elements and the collapsible ad draw. The checks therefore follow an ad from
 * request to stock, to display, to release, along with the waits between those steps.
 */
#include <fmt/format.h>

#include "ads/AdsFixture.h"
#include "ads/FakeCollapsibleBanner.h"
#include "ads/NativeAdItem.h"

namespace {

class NativeAdsTest : public AdsFixture {
protected:
    // Sends only the ad's content. The load result is a separate answer, OnCompleLoadNativeAd, so
    // a test can stock an ad without reporting a finished load. Doubled braces are literal ones to
    // fmt: Deliver(7) sends {"id":7,"title":"Ad 7","cta":"Open","rating":4.5}.
    void Deliver(int id) {
        plugin->Answer("OnGetNativeAd", fmt::format(R"({{"id":{},"title":"Ad {}","cta":"Open","rating":4.5}})", id, id));
    }
    // The scope object lives until the function returns, so both the object and its component are
    // created inside it.
    NativeAdItem* MakeItem(const std::string& name) {
        engine::BuildScope scope;
        return engine::GameObject::Create(name)->AddComponent<NativeAdItem>();
    }
    // Tells whether the most recent collapsible show was a bait, read from the second argument of
    // the recorded call. It gives false when nothing was shown yet, so a caller that counts baits
    // must also check that the shows took place.
    bool LastBait() const {
        const auto* call = plugin->Last("showCollapseAd");
        return call && std::get<bool>(call->arguments.at(1));
    }
};

}  // namespace

TEST_F(NativeAdsTest, TheStockRefillsAtOnceAfterASuccessAndStopsAtTwo) {
    StartAds(R"({"showNative":true})");
    ASSERT_EQ(plugin->Count("initializePlugin"), 1);
    EXPECT_EQ(plugin->Count("loadNativeAd"), 1);
    Deliver(1);
    // With one ad in stock and a limit of two, this success leads to a second request by the next
    // frame, without a wait.
    plugin->Answer("OnCompleLoadNativeAd", "true");
    Frames(1);
    EXPECT_EQ(plugin->Count("loadNativeAd"), 2) << "one ad in stock: top up at once";
    Deliver(2);
    // The capitalised spelling counts as a success too; the answer's case must not matter.
    plugin->Answer("OnCompleLoadNativeAd", "True");
    Seconds(2);
    EXPECT_EQ(plugin->Count("loadNativeAd"), 2) << "two in stock: no new request";
    EXPECT_EQ(ads->nativeAdDatas.size(), 2u);
    // Deliver leaves out advertiser, body, icon and img. The log shows them as empty strings, so
    // it prints the parsed ad and not the raw message.
    EXPECT_EQ(CountLog(R"([KOVA AdsController] Native Ad Json Data: {"id":2,"title":"Ad 2","advertiser":"","body":"","cta":"Open","rating":4.5,"icon":"","img":""})"), 1);
}

TEST_F(NativeAdsTest, FailedLoadsRetryAfterGrowingGameTimeWaitsCappedAtThirty) {
    StartAds(R"({"showNative":true})");
    // The first request goes out during StartAds, so the current time stands for it and the first
    // difference is the first wait.
    std::vector<double> requestTimes{engine::Time::time()};
    for (int i = 0; i < 7; ++i) {
        int before = plugin->Count("loadNativeAd");
        // The failure is answered at the very moment of the request, so the time to the next
        // request is the wait alone. The loop below gives up at game time 1000, far beyond the 135
        // seconds the seven waits add up to, so a missing retry fails the test instead of hanging
        // it.
        plugin->Answer("OnCompleLoadNativeAd", "false");
        while (plugin->Count("loadNativeAd") == before && engine::Time::time() < 1000) world.Step(0.05f);
        requestTimes.push_back(engine::Time::time());
    }
    // Each failure in a row adds five seconds: the sixth waits 30, and the seventh would wait 35
    // but is held at 30.
    const double waits[] = {5, 10, 15, 20, 25, 30, 30};
    // Time moves in steps of 0.05, so a request can be seen up to a step or two late; 0.11 allows
    // for that.
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(requestTimes[i + 1] - requestTimes[i], waits[i], 0.11) << "wait " << i;

    int before = plugin->Count("loadNativeAd");
    // With the time scale at zero, game time stands still while frames go on. Sixty seconds is
    // twice the longest wait, so a timer on real time would have fired.
    engine::Time::SetTimeScale(0);
    plugin->Answer("OnCompleLoadNativeAd", "false");
    Seconds(60);
    EXPECT_EQ(plugin->Count("loadNativeAd"), before) << "native waits follow game time";
    // The scale is set through a static call and not on this fixture's objects, so it is put back
    // before the test ends.
    engine::Time::SetTimeScale(1);
}

TEST_F(NativeAdsTest, AnUnreadableLoadAnswerStopsNativeLoading) {
    StartAds(R"({"showNative":true})");
    // This text is neither true nor false. It is not treated as a failure: the first retry would
    // come after 5 seconds and the longest wait is 30, yet 40 seconds bring no second request.
    plugin->Answer("OnCompleLoadNativeAd", "maybe");
    Seconds(40);
    EXPECT_EQ(plugin->Count("loadNativeAd"), 1);
    // Broken JSON must be dropped without adding a half-filled ad to the stock.
    plugin->Answer("OnGetNativeAd", "{not json");
    EXPECT_TRUE(ads->nativeAdDatas.empty());
}

TEST_F(NativeAdsTest, TwoWaitingElementsAndOneAdOnlyOneGetsIt) {
    StartAds(R"({"showNative":true})");
    NativeAdItem* first = MakeItem("first");
    NativeAdItem* second = MakeItem("second");
    // Both elements get their frames before the ad arrives, so they are already waiting and
    // compete for it.
    Frames(2);
    Deliver(7);
    Frames(2);
    EXPECT_EQ(plugin->Count("showNativeAd"), 1);
    // For two flags, being unequal means that one is set and the other is not. Which element wins
    // is left open, so the test looks up the loser below.
    EXPECT_NE(first->adLoaded, second->adLoaded) << "exactly one element got the ad";
    NativeAdItem* waiting = first->adLoaded ? second : first;
    // The element that missed out must still be waiting: it takes ad 8 without being asked again.
    Deliver(8);
    Frames(2);
    EXPECT_TRUE(waiting->adLoaded);
    EXPECT_EQ(waiting->Id(), 8);
    const auto* show = plugin->Last("showNativeAd");
    EXPECT_EQ(std::get<std::string>(show->arguments.at(3)), "w25");
}

TEST_F(NativeAdsTest, AnElementDeactivatedWhileWaitingLeavesTheAdInStockAndReleasesItsAdLater) {
    StartAds(R"({"showNative":true})");
    NativeAdItem* item = MakeItem("item");
    Frames(2);
    // Switched off before the ad arrives, the element must give up its wait. Otherwise it would
    // use up an ad nobody can see.
    item->gameObject().SetActive(false);
    Deliver(3);
    Frames(2);
    EXPECT_EQ(plugin->Count("showNativeAd"), 0);
    EXPECT_EQ(ads->nativeAdDatas.size(), 1u);

    // Switching it back on starts the wait again, and ad 3 is still there to be taken.
    item->gameObject().SetActive(true);
    Frames(3);
    ASSERT_TRUE(item->adLoaded);
    // No frame is stepped before the next check, so the release has to happen during the
    // deactivation itself.
    item->gameObject().SetActive(false);
    const auto* removed = plugin->Last("removeUsedNativeAd");
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(std::get<int>(removed->arguments.at(0)), 3);
}

TEST_F(NativeAdsTest, NativeOffButCollapseOnNeverLoadsOrShows) {
    StartAds(R"({"showNative":false,"showCollapse":true})");
    // The collapse setting alone is enough to start the plugin, but not to request native ads.
    EXPECT_EQ(plugin->Count("initializePlugin"), 1);
    EXPECT_EQ(plugin->Count("loadNativeAd"), 0);
    ads->ShowCollapse();
    EXPECT_EQ(plugin->Count("showCollapseAd"), 0);
}

TEST_F(NativeAdsTest, NativeOnButCollapseOffElementsGetAdsAndTheCollapsibleNever) {
    // A gap of zero and two ads in stock rule out the other reasons for a refusal, which leaves
    // the showCollapse setting.
    StartAds(R"({"showNative":true,"showCollapse":false,"collapseGap":0})");
    Deliver(1);
    Deliver(2);
    ads->ShowCollapse();
    EXPECT_EQ(plugin->Count("showCollapseAd"), 0);
    NativeAdItem* item = MakeItem("item");
    Frames(3);
    EXPECT_TRUE(item->adLoaded);
}

// The gap of 20 seconds is counted from the close at 50, so the next show is allowed from 70:
// still refused at 69.5, open at 70.25. Counted from the show, which came before 50, it would open
// too early.
TEST_F(NativeAdsTest, TheCollapsibleGapRunsFromItsClose) {
    StartAds(R"({"showNative":true,"showCollapse":true,"collapseGap":20})");
    Deliver(1);
    EXPECT_TRUE(ads->CanShowCollapse());
    ads->ShowCollapse();
    EXPECT_TRUE(ads->isAnyAdShowing);
    // The banner makes room while the collapsible is up and comes back at its close.
    EXPECT_EQ(network->bannerCalls.back(), "hide");
    EXPECT_EQ(ads->collapseAdId, 1);
    AdvanceTo(50);
    plugin->Answer("OnCollapseAdClose", "");
    EXPECT_FALSE(ads->isAnyAdShowing);
    EXPECT_EQ(network->bannerCalls.back(), "show");
    // The show took ad 1, so a new one is stocked. Without it, the refusal at 69.5 could come from
    // an empty stock and not from the gap.
    Deliver(2);
    AdvanceTo(69.5);
    EXPECT_FALSE(ads->CanShowCollapse());
    AdvanceTo(70.25);
    EXPECT_TRUE(ads->CanShowCollapse());
}

TEST_F(NativeAdsTest, ABannerRefreshDoesNotCoverTheCollapsibleAd) {
    StartAds(R"({"showNative":true,"showCollapse":true,"collapseGap":0})");
    Deliver(1);
    ads->ShowCollapse();
    // A banner load that finishes while the collapsible is open must not bring the banner back, so
    // the last banner call has to remain the hide.
    network->FinishLoad(platform::AdFormat::Banner, true);
    EXPECT_EQ(network->bannerCalls.back(), "hide");
}

TEST_F(NativeAdsTest, BaitRateZeroNeverBaitsAndOneBaitsPracticallyAlways) {
    struct Case {
        float rate;
        int expectedBaits;
    };
    StartAds(R"({"showNative":true,"showCollapse":true,"collapseGap":0})");
    // Ids run on through both cases, so no ad repeats an earlier id.
    int nextId = 100;
    for (Case c : {Case{0, 0}, Case{1, 40}}) {
        SetConfig(fmt::format(R"({{"showNative":true,"showCollapse":true,"collapseGap":0,"baitRate":{}}})", c.rate));
        int baits = 0;
        // The recorded calls pile up over the whole test, so each case counts from its own
        // starting point.
        int shows = plugin->Count("showCollapseAd");
        for (int i = 0; i < 40; ++i) {
            Deliver(nextId++);
            ads->ShowCollapse();
            baits += LastBait();
            // Closing the ad clears the showing state, so the next round can open a new one.
            plugin->Answer("OnCollapseAdClose", "");
        }
        // Forty new shows prove that LastBait read a fresh call in each round and not the same old
        // one.
        EXPECT_EQ(plugin->Count("showCollapseAd") - shows, 40) << "baitRate " << c.rate;
        EXPECT_EQ(baits, c.expectedBaits) << "baitRate " << c.rate;
    }
}

// At a rate of 0.25 the chance goes 0.25, 0.5, 0.75 and then 1, so at most three shows in a row
// can pass without a bait. The draws are random, so the test checks this bound over 200 shows and
// not an exact sequence.
TEST_F(NativeAdsTest, TheBaitChanceGrowsWithEveryShowSinceTheLastBait) {
    StartAds(R"({"showNative":true,"showCollapse":true,"collapseGap":0,"baitRate":0.25})");
    int longest = 0;
    int run = 0;
    for (int i = 0; i < 200; ++i) {
        Deliver(i + 1);
        ads->ShowCollapse();
        if (LastBait()) {
            // A bait sets the attempt counter back to zero, which brings the chance back to its
            // starting rate.
            EXPECT_EQ(ads->collapseBaitAttempt, 0);
            run = 0;
        } else {
            longest = std::max(longest, ++run);
        }
        plugin->Answer("OnCollapseAdClose", "");
    }
    EXPECT_LE(longest, 3) << "by the fourth show the chance is 1";
    // Guards against a controller that baits on every show, which would satisfy the upper bound as
    // well.
    EXPECT_GT(longest, 0);
}

TEST_F(NativeAdsTest, NoAdsCheckStaysUpOneSecondAfterTheLastCall) {
    NoAdsCheck* check = NoAdsCheck::Instance();
    check->Show();
    Seconds(0.5f);
    // The second call starts the second anew: the notice is due to go at 1.5 s, so it is still up
    // at 1.4 and gone by 1.6. Without the restart it would vanish at 1.0.
    check->Show();
    Seconds(0.9f);
    EXPECT_TRUE(notice->activeSelf()) << "1.4 s after the first call";
    Seconds(0.2f);
    EXPECT_FALSE(notice->activeSelf()) << "1.1 s after the second call";
}

TEST_F(NativeAdsTest, FakeCollapsibleBannerUnfoldsAndFoldsAway) {
    StartAds(R"({"showNative":true})");
    NativeAdItem* item = MakeItem("fake banner ad");
    FakeCollapsibleBanner* banner = nullptr;
    {
        engine::BuildScope scope;
        banner = engine::GameObject::Create("FakeCollapsibleBanner")->AddComponent<FakeCollapsibleBanner>();
        // The banner is linked to its ad element while the scope is still open, before any frame
        // has run.
        banner->nativeAd = item;
    }
    Frames(1);
    EXPECT_FALSE(item->gameObject().activeSelf()) << "hidden when created";
    // The element is hidden and not waiting, so the ad stays in stock until the banner unfolds.
    Deliver(5);
    banner->ShowNativeAd();
    Frames(1);
    // One frame in, the height is strictly between closed and open, which shows that it unfolds
    // over time and does not jump.
    EXPECT_GT(item->transform().localScale().y, 0);
    EXPECT_LT(item->transform().localScale().y, 1);
    Seconds(0.2f);
    // The comparison is exact, so the animation has to end on 1 itself and not merely close to it.
    EXPECT_EQ(item->transform().localScale().y, 1);
    EXPECT_TRUE(item->adLoaded);

    banner->CloseNativeAd();
    Seconds(0.2f);
    EXPECT_EQ(item->transform().localScale().y, 0);
    // After folding to zero height the element is switched off as well, and that is what releases
    // its ad, once.
    EXPECT_FALSE(item->gameObject().activeSelf());
    EXPECT_EQ(plugin->Count("removeUsedNativeAd"), 1);
}
