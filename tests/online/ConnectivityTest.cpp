/*
 * Checks how NoInternetCheck probes a page and shows or hides its popup, and what WebFetch returns
 * for different answers. The loopback probe page can be switched between success and 503 and
 * counts its requests, while the fixture records the popup decisions. A test builds the page,
 * points a check at it, then steps frames until the count, a flag or the popup changes. Several
 * tests compare the probe count with the world's unscaled time to tell which wait a probe belongs
 * to.
 */
#include "OnlineFixture.h"
#include "engine/BuildScope.h"
#include "services/NoInternetCheck.h"
#include "services/WebFetch.h"

namespace {

// A probe page that can be switched on and off, counting the probes it saw.
class ProbeServer {
public:
    ProbeServer() {
        loopback.server.Get("/probe", [this](const httplib::Request&, httplib::Response& res) {
            ++probes;
            if (online) {
                res.set_content("<html>ok</html>", "text/html");
            } else {
                res.status = 503;
            }
        });
        loopback.Start();
    }
    std::string Url() const { return loopback.Url("/probe"); }

    // Atomic because server threads use them while the test switches and reads them. They are
    // declared before loopback, so the server is destroyed first and they outlive it.
    std::atomic<bool> online{true};
    std::atomic<int> probes{0};
    LoopbackServer loopback;
};

class ConnectivityTest : public OnlineFixture {
protected:
    // Each call creates another hidden popup and points popup at it. Decisions of all checks go
    // into the same list, so a test that makes several clears shown in between.
    NoInternetCheck* Make(const std::string& url) {
        engine::BuildScope scope;
        popup = engine::GameObject::Create("NoInternetPopup");
        popup->SetActive(false);
        auto* check = engine::GameObject::Create("NoInternetCheck")->AddComponent<NoInternetCheck>();
        check->probeUrl = url;
        check->noInternetPopup = popup;
        check->onPopupVisibility = [this](bool visible) { shown.push_back(visible); };
        return check;
    }
    bool PopupVisible() const { return popup->activeSelf(); }

    engine::GameObject* popup = nullptr;
    std::vector<bool> shown;  // every popup decision, in order
};

}  // namespace

TEST_F(ConnectivityTest, OnlineAtStartOneProbeAndThePopupNeverShows) {
    ProbeServer probe;
    NoInternetCheck* check = Make(probe.Url());
    ASSERT_TRUE(Until([&] { return check->haveInternet; }));
    // Longer than two five-second waits, so a check that went on probing would be caught.
    Seconds(12);
    EXPECT_EQ(probe.probes, 1);
    EXPECT_FALSE(check->isChecking());
    EXPECT_FALSE(PopupVisible());
    // The check reports its decision even when the popup was already hidden, hence one false and
    // not an empty list.
    EXPECT_EQ(shown, std::vector<bool>{false});
}

TEST_F(ConnectivityTest, OfflineThePopupShowsAndProbingGoesOnEveryFiveSeconds) {
    ProbeServer probe;
    probe.online = false;
    NoInternetCheck* check = Make(probe.Url());
    // Frames wait for the probes' answers, so a loaded machine's slow answers do not move the second probe later.
    ASSERT_TRUE(StepAnsweredUntil(world, [&] { return probe.probes >= 2 && !shown.empty(); }));
    EXPECT_FALSE(check->haveInternet);
    EXPECT_TRUE(PopupVisible());
    // After the first failure the second probe follows at once, later ones five seconds apart.
    double secondProbeAt = world.time().unscaledTime;
    EXPECT_LT(secondProbeAt, 1.0);
    // Short of the five-second wait, so the count must not have moved.
    Seconds(4.5f);
    EXPECT_EQ(probe.probes, 2);
    ASSERT_TRUE(Until([&] { return probe.probes == 3; }));
    EXPECT_GE(world.time().unscaledTime - secondProbeAt, 5.0);
    EXPECT_TRUE(check->isChecking());
    EXPECT_TRUE(PopupVisible());
}

TEST_F(ConnectivityTest, NoServicesMeansNoInternetAndThePopup) {
    for (std::string url : {std::string(""), "http://127.0.0.1:" + std::to_string(DeadPort()) + "/probe"}) {
        shown.clear();
        NoInternetCheck* check = Make(url);
        ASSERT_TRUE(Until([&] { return !shown.empty(); })) << url;
        EXPECT_FALSE(check->haveInternet) << url;
        EXPECT_TRUE(PopupVisible()) << url;
        // Removed before the next round, so the old check cannot add decisions to the cleared
        // list.
        engine::Destroy(&check->gameObject());
        Frames(1);
    }
}

TEST_F(ConnectivityTest, TheConnectionComingBackHidesThePopupAndEndsTheCheck) {
    ProbeServer probe;
    probe.online = false;
    NoInternetCheck* check = Make(probe.Url());
    ASSERT_TRUE(Until([&] { return PopupVisible(); }));
    while (world.time().unscaledTime < 12) Frames(1);
    probe.online = true;
    // The probes fall near 0, 0, 5 and 10 s, so at 12 s the check is waiting and the next probe is
    // the first to find the page up.
    int probesWhenBack = probe.probes;
    ASSERT_TRUE(Until([&] { return check->haveInternet; }));
    EXPECT_EQ(probe.probes, probesWhenBack + 1) << "the first later probe succeeds";
    EXPECT_FALSE(PopupVisible());
    // The check ends at its next look, 5 s later, and probes no more.
    ASSERT_TRUE(Until([&] { return !check->isChecking(); }));
    Seconds(11);
    EXPECT_EQ(probe.probes, probesWhenBack + 1);
    EXPECT_EQ(shown.back(), false);
}

TEST_F(ConnectivityTest, StartingAgainWhileWaitingStopsTheOldCheckAndProbesAtOnce) {
    ProbeServer probe;
    probe.online = false;
    NoInternetCheck* check = Make(probe.Url());
    ASSERT_TRUE(Until([&] { return probe.probes == 2; }));
    Seconds(1);  // the old check is in its 5-second wait
    check->StartCheckInternet();
    ASSERT_TRUE(Until([&] { return probe.probes == 4; }));  // the new one's first two probes
    // The old check's next probe was due near 5 s, so before 4 s both added probes belong to the
    // new check.
    EXPECT_LT(world.time().unscaledTime, 4.0);
    // The new check's second probe came at about 1 s, so its third is due at about 6 s. A
    // surviving old check would probe near 5 s and bring the final count to 6.
    Seconds(4.8f);
    // Only the new check probes: one more after its wait, none from the old one.
    Until([&] { return probe.probes == 5; }, 2);
    Seconds(1);
    EXPECT_EQ(probe.probes, 5);
}

TEST_F(ConnectivityTest, GetHtmlGivesTheBodyOnlyForStatus200To298) {
    LoopbackServer odd;
    // Status and body are captured by value because the handler runs after this call has returned.
    auto answer = [&](const std::string& path, int status, std::string body) {
        odd.server.Get(path, [status, body](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(body, "text/html");
        });
    };
    answer("/ok", 200, "page");
    answer("/empty", 200, "");
    answer("/created", 201, "made");
    answer("/edge", 298, "still fine");
    // The upper bound is exclusive: 298 still gives the body, 299 gives an empty string like an
    // error.
    answer("/odd", 299, "not counted");
    answer("/missing", 404, "gone");
    answer("/broken", 500, "oops");
    odd.server.Get("/silent", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        res.set_content("too late", "text/html");
    });
    odd.Start();

    engine::WebOptions saved = engine::WebRequest::DefaultOptions();
    engine::WebOptions quick = saved;
    // Shorter than the 1.5 s that the silent page sleeps, so that fetch times out and gives an
    // empty string.
    quick.totalTimeout = 0.4f;
    engine::WebRequest::SetDefaultOptions(quick);
    struct Case {
        std::string url;
        std::string expected;
    };
    std::vector<Case> cases = {
        {odd.Url("/ok"), "page"},          {odd.Url("/empty"), ""},
        {odd.Url("/created"), "made"},     {odd.Url("/edge"), "still fine"},
        {odd.Url("/odd"), ""},             {odd.Url("/missing"), ""},
        {odd.Url("/broken"), ""},          {odd.Url("/silent"), ""},
        {"http://127.0.0.1:" + std::to_string(DeadPort()) + "/", ""},
        {"::not a url::", ""},
    };
    std::vector<engine::Pending<std::string>> pending;
    // All fetches begin before any is waited for, so they take up the short time limit together.
    for (auto& c : cases) pending.push_back(WebFetch::GetHtml(c.url));
    // Put back before an assertion can leave the test, or later tests would inherit the short
    // limit. The fetches already begun keep it.
    engine::WebRequest::SetDefaultOptions(saved);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        ASSERT_TRUE(Until([&] { return pending[i].isDone(); })) << cases[i].url;
        EXPECT_EQ(pending[i].value(), cases[i].expected) << cases[i].url;
    }
}
