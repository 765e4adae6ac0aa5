// Sign-in and the player documents against the real services on loopback.
#include <mutex>

#include <nlohmann/json.hpp>

#include "OnlineFixture.h"
#include "engine/BuildScope.h"
#include "engine/Input.h"
#include "engine/storage/Preferences.h"
#include "platform/DesktopDocumentStore.h"
#include "platform/DesktopSignIn.h"
#include "platform/FakeRemoteConfig.h"
#include "platform/FakeSignIn.h"
#include "services/NimboController.h"

namespace {

// Runs a services server on loopback for each test and keeps the player's preferences in a scratch
// file, so a restart of the game is played by opening that file again. Start builds the sign-in
// and the document store, and Make hangs them on a new controller. The members describe the newest
// start, so a test that still needs an earlier controller keeps its own pointer to it.
class CloudIdentityTest : public OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        services_server::ServicesOptions options;
        options.log = [this](const std::string& line) {
            // Server threads may log while the test counts lines, so both sides take the mutex.
            std::lock_guard lock(serverMutex);
            serverLines.push_back(line);
        };
        services.reset(new services_server::ServicesServer(options));
        ASSERT_TRUE(services->Start());
        OpenStore();
    }

    // Closes the store before opening the same file, since plain assignment would have two stores
    // on it for a moment. The controller pointer is dropped as well. Call Start afterwards,
    // because the earlier sign-in was built on the closed store.
    void OpenStore() {
        nimbo = nullptr;
        store.reset();
        store = std::make_unique<engine::Preferences>(scratch.path / "preferences.sqlite");
    }

    // A start of the game: the kept user (if any) is read from the store.
    NimboController* Start(std::string base = "", engine::Preferences* device = nullptr) {
        // An empty base means the running server; a test passes a dead port to make the services
        // unreachable.
        if (base.empty()) base = services->BaseUrl();
        signIn = std::make_shared<platform::DesktopSignIn>(device ? *device : *store,
                                                           [base] { return base + "/v1/auth/anonymous"; });
        // The local copy ties this document store to this sign-in. Reading the member instead
        // would make the stores of earlier controllers follow whoever signed in last.
        auto user = signIn;
        documents = std::make_shared<platform::DesktopDocumentStore>([base] { return base + "/v1"; },
                                                                     [user] { return user->CurrentUser(); });
        return Make(signIn);
    }

    // Uses the document store of the last Start, whichever sign-in is given, and points nimbo at
    // the new controller.
    NimboController* Make(std::shared_ptr<platform::SignInService> service) {
        engine::BuildScope scope;
        nimbo = engine::GameObject::Create("NimboController")->AddComponent<NimboController>();
        nimbo->remoteConfigService = std::make_shared<platform::FakeRemoteConfig>();
        nimbo->signInService = std::move(service);
        nimbo->documentStore = documents;
        return nimbo;
    }

    // Counts lines, not occurrences: a line that holds the fragment twice still adds 1.
    int ServerLinesWith(const std::string& fragment) {
        std::lock_guard lock(serverMutex);
        int count = 0;
        for (auto& line : serverLines) count += line.find(fragment) != std::string::npos;
        return count;
    }

    // Gives the rest of the first matching line, or an empty string when there is none. The prefix
    // must open the line, so "Authen User ID: " does not match "Last Authen User ID: ". Clear
    // logLines before a second start, or a line of the first one may be found.
    std::string LoggedAfter(const std::string& prefix) const {
        for (auto& line : logLines) {
            if (line.starts_with(prefix)) return line.substr(prefix.size());
        }
        return "";
    }

    RunningServices services;
    std::unique_ptr<engine::Preferences> store;
    std::shared_ptr<platform::DesktopSignIn> signIn;
    std::shared_ptr<platform::DesktopDocumentStore> documents;
    NimboController* nimbo = nullptr;
    std::mutex serverMutex;
    std::vector<std::string> serverLines;
};

}  // namespace

TEST_F(CloudIdentityTest, TheFirstStartSignsInAndTheNextStartReusesTheKeptUser) {
    Start();
    EXPECT_FALSE(nimbo->authed) << "not before the answer";
    ASSERT_TRUE(Until([&] { return nimbo->authed.load(); }));
    std::string first = LoggedAfter("Authen User ID: ");
    EXPECT_EQ(first.size(), 28u) << first;
    EXPECT_EQ(nimbo->uid(), first);
    EXPECT_EQ(ServerLinesWith("new anonymous user"), 1);

    engine::Destroy(&nimbo->gameObject());
    Frames(1);
    OpenStore();
    logLines.clear();
    Start();
    Frames(1);
    // One frame is enough because a kept user needs no answer from the server.
    EXPECT_TRUE(nimbo->authed);
    EXPECT_EQ(LoggedAfter("Last Authen User ID: "), first);
    EXPECT_EQ(nimbo->uid(), first);
    // The extra frames give an unwanted sign-in the chance to reach the server before its lines
    // are counted.
    Frames(5);
    EXPECT_EQ(ServerLinesWith("new anonymous user"), 1) << "no second sign-in";
    EXPECT_EQ(CountLog(store->GetString(platform::DesktopSignIn::kTokenKey)), 0) << "the token is never logged";
}

TEST_F(CloudIdentityTest, AFailedOrCanceledSignInLeavesNobodySignedIn) {
    Start("http://127.0.0.1:" + std::to_string(DeadPort()));
    ASSERT_TRUE(Until([&] { return CountLog("SignInAnonymouslyAsync encountered an error: ") == 1; }));
    EXPECT_FALSE(nimbo->authed);
    EXPECT_FALSE(nimbo->uid());
    // No user id was stored, so a later start finds no half-made user.
    EXPECT_FALSE(store->HasKey(platform::DesktopSignIn::kUserIdKey));

    auto fake = std::make_shared<platform::FakeSignIn>();
    // Set before the controller exists, because the sign-in begins by itself once frames run.
    fake->nextOutcome = platform::SignInOutcome::Canceled;
    NimboController* canceled = Make(fake);
    Frames(3);
    EXPECT_TRUE(LoggedError("SignInAnonymouslyAsync was canceled."));
    EXPECT_FALSE(canceled->authed);
}

TEST_F(CloudIdentityTest, SigningOutKeepsAuthedForgetsTheUserAndEscapeNeverSignsOut) {
    Start();
    ASSERT_TRUE(Until([&] { return nimbo->authed.load(); }));
    std::string first = *nimbo->uid();

    world.input().FeedKeyDown(engine::KeyCode::Escape);
    Frames(2);
    EXPECT_EQ(nimbo->uid(), first) << "the back key closes screens; it keeps the player";
    // SignOut logs this line, so a count of zero shows the key did not lead there.
    EXPECT_EQ(CountLog("Done"), 0);

    nimbo->SignOut();
    EXPECT_TRUE(Logged("Done"));
    // authed stays true while uid is empty, so authed alone does not tell whether there is a user.
    EXPECT_TRUE(nimbo->authed);
    EXPECT_FALSE(nimbo->uid());

    OpenStore();
    Start();
    ASSERT_TRUE(Until([&] { return nimbo->authed.load(); }));
    EXPECT_NE(nimbo->uid(), first) << "a new start after signing out makes a new user";
}

TEST_F(CloudIdentityTest, SetDataCallsBackOnlyAfterTheWriteSucceeded) {
    Start();
    ASSERT_TRUE(Until([&] { return nimbo->authed.load(); }));
    std::string uid = *nimbo->uid();
    platform::Document entry = {{"uid", uid}, {"displayName", "Mochi"}, {"avatarId", 3}, {"score", 41},
                                {"country", "vn"}};
    int called = 0;
    auto written = nimbo->SetData(entry, [&] { ++called; });
    // No frame has run since the call, so neither the answer nor the callback is due yet.
    EXPECT_EQ(called, 0);
    ASSERT_TRUE(Until([&] { return written.isDone(); }));
    EXPECT_TRUE(written.value());
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(Logged("Your data has been push to server: " + entry.dump()));

    nimbo->GetSelfData();
    ASSERT_TRUE(Until([&] { return nimbo->vormSelfFetched; }));
    EXPECT_EQ(*nimbo->selfData, entry);

    // A document the services refuse: the error is logged, the callback does not run.
    platform::Document wrongType = {{"uid", uid}, {"score", "lots"}};
    auto refused = nimbo->SetData(wrongType, [&] { ++called; });
    ASSERT_TRUE(Until([&] { return refused.isDone(); }));
    EXPECT_FALSE(refused.value());
    EXPECT_EQ(CountLog("the services answered 400: \"score\" must be a 32-bit integer"), 1);

    // Offline: the same.
    services.reset();
    auto offline = nimbo->SetData(entry, [&] { ++called; });
    ASSERT_TRUE(Until([&] { return offline.isDone(); }));
    EXPECT_FALSE(offline.value());
    // Still 1 from the first write: neither the refused nor the offline one ran the callback.
    EXPECT_EQ(called, 1);
    EXPECT_EQ(CountLog("Your data has been push to server: "), 1);
}

TEST_F(CloudIdentityTest, GetDataReadsTheTenBestAndAnEmptyCollectionFinishesEmpty) {
    Start();
    ASSERT_TRUE(Until([&] { return nimbo->authed.load(); }));
    nimbo->GetData();
    ASSERT_TRUE(Until([&] { return nimbo->vormFetched; }));
    EXPECT_TRUE(nimbo->data.empty());

    nimbo->GetSelfData();
    // vormSelfFetched stays false when there is no document, so it cannot be waited for. The first
    // frames let the request begin, the wait lets it end, and two more frames let its result be
    // handled.
    Frames(10);
    ASSERT_TRUE(Until([&] { return engine::WebRequest::InFlight() == 0; }));
    Frames(2);
    EXPECT_FALSE(nimbo->vormSelfFetched) << "no document yet";
    EXPECT_FALSE(nimbo->selfData);

    // Twelve players on their own devices, each writing their own document.
    NimboController* reader = nimbo;
    std::vector<std::unique_ptr<engine::Preferences>> devices;
    for (int i = 0; i < 12; ++i) {
        // A new store holds no kept user, so each Start signs in another player.
        devices.push_back(std::make_unique<engine::Preferences>(scratch.path / ("player" + std::to_string(i))));
        NimboController* player = Start("", devices.back().get());
        ASSERT_TRUE(Until([&] { return player->authed.load(); }));
        auto written = player->SetData({{"uid", *player->uid()}, {"score", i * 10}});
        ASSERT_TRUE(Until([&] { return written.isDone(); }));
        ASSERT_TRUE(written.value());
    }
    // The flag is still true from the first query, and the wait below would end at once without
    // this.
    reader->vormFetched = false;
    reader->GetData();
    ASSERT_TRUE(Until([&] { return reader->vormFetched; }));
    ASSERT_EQ(reader->data.size(), 10u);
    // The scores run from 0 to 110 in tens. The ten best are 110 down to 20, which leaves out 10
    // and 0.
    EXPECT_EQ(reader->data.front()["score"], 110);
    EXPECT_EQ(reader->data.back()["score"], 20);

    services.reset();
    reader->GetData();
    // vormFetched is already true here, so the logged exception marks the end of the query.
    ASSERT_TRUE(Until([&] { return CountLog("There is exception ") == 1; }));
    EXPECT_EQ(reader->data.size(), 10u) << "a failed query adds nothing";
}
