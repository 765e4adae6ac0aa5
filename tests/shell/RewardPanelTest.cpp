// The gift offer after a run and the opening: the free first gift, the rewarded claim, no thanks,
// the reveal and the reload; and the lose popup handing a collected skin over.
#include <algorithm>

#include "ShellFixture.h"
#include "app/frontend/HeadlessRunner.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "round/FailPopup.h"
#include "round/SoundController.h"
#include "ui/BasePanel.h"
#include "ui/HomeScreenPanel.h"
#include "screens/rewards/RewardPanel.h"
#include "ui/UIController.h"
#include "screens/rewards/UnlockItemPopup.h"

using namespace engine;
using Status = SaveDataItem::ItemStatus;

namespace {

// Tests call Open for a ready offer, or Build when they need to arrange the scene first, then
// drive it with clicks and simulated seconds. The outcome is read from the saved record, the
// advert counters, the recorded sounds and the number of scene reloads.
class RewardPanelTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // Stands in for the gameplay scene: loading it only raises the counter. The lambda holds
        // this fixture, so it is of use only while the test lives.
        SceneManager::RegisterScene("Gameplay", [this] { ++reloads; });
    }

    // The first-gift flag has to be in the record before the scene is built and the offer shown,
    // as it decides between the free gift and the advert.
    void Open(bool firstGift) {
        Record().isFirstTimeOpenGift = firstGift;
        Build();
        panel = ui.controller->rewardPanel;
        popup = ui.controller->unlockItemPopup;
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(popup, nullptr);
        // Forgets sounds made while building, so that the first entry afterwards belongs to the
        // offer or to a click on it.
        sounds.clear();
        panel->Show(Gift());
    }

    // A collect skin from the catalogue, not yet owned by a new player.
    static ItemData Gift() {
        // The first match in catalogue order, so repeated calls in one test give the same skin and
        // its id can be compared.
        for (const ItemData& item : DataManager::Instance().itemDatas)
            if (item.unlocktype == ItemUnlockType::Collect) return item;
        // A function that returns a value cannot use the ASSERT macros, so the failure is recorded
        // and an empty item returned.
        ADD_FAILURE() << "the catalogue has a collect skin";
        return {};
    }

    Status StatusOf(int id) {
        // A skin without an entry in the record counts as locked, which lets tests ask about skins
        // that were not offered yet.
        const SaveDataItem* entry = Record().FindCollection(id);
        return entry ? entry->status : Status::Locked;
    }

    // Found by position: the marker must stay the last child of the claim button, or these tests
    // would look at another object.
    GameObject& AdMarker() { return panel->claimBtn->transform().children().back()->gameObject(); }

    int Count(const std::string& clip) const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), clip)); }

    RewardPanel* panel = nullptr;
    UnlockItemPopup* popup = nullptr;
    int reloads = 0;
};

TEST_F(RewardPanelTest, FirstGiftIsFreeNeedsNoAdAndIsRevealedAndOwned) {
    Open(true);
    ItemData gift = Gift();
    EXPECT_TRUE(panel->IsShowing());
    EXPECT_EQ(StatusOf(gift.id), Status::HasUnlocked) << "earned as soon as it is offered";
    EXPECT_FALSE(AdMarker().activeSelf()) << "no ad marker on the first gift";
    EXPECT_FALSE(panel->title->activeSelf());
    EXPECT_EQ(panel->nameTxt->text(), gift.displayname);
    EXPECT_TRUE(panel->rewardIcon->gameObject().activeSelf());
    // Longer than the 2 seconds after which a later gift shows its no thanks button, so its
    // absence here is not just a matter of time.
    Seconds(3);
    EXPECT_FALSE(panel->noThanksBtn->gameObject().activeSelf()) << "the first gift never offers no thanks";

    Click(panel->claimBtn);
    EXPECT_EQ(ads.rewardeds, 0);
    EXPECT_FALSE(Record().isFirstTimeOpenGift);
    EXPECT_FALSE(panel->claimBtn->interactable);
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.front(), SoundController::BTN_TAP) << "the tap clip comes first";
    // Time for the offer to close and hand over to the reveal popup; claiming is not finished in
    // the frame of the click.
    Seconds(0.3f);
    EXPECT_EQ(Count(SoundController::UNLOCK_CASE), 1);
    EXPECT_FALSE(panel->IsShowing());
    EXPECT_TRUE(popup->IsShowing());
    EXPECT_EQ(StatusOf(gift.id), Status::HasClaim);

    // Opening effect first, the icon and name only after 3 s, closing after 3 more.
    EXPECT_FALSE(popup->iconGo->activeSelf());
    Seconds(3);
    EXPECT_TRUE(popup->iconGo->activeSelf());
    EXPECT_EQ(popup->nameItemTxt->text(), gift.displayname);
    EXPECT_EQ(popup->iconCanvas->sortingOrder, 13);
    EXPECT_EQ(reloads, 0);
    // The reload may destroy the popup, and a plain pointer could not tell. The handle turns false
    // in that case, so the check below works either way.
    engine::Ref<UnlockItemPopup> handle(popup);
    Seconds(3.1f);
    EXPECT_TRUE(!handle || !handle->IsShowing()) << "closed, or gone with the reloaded scene";
    EXPECT_EQ(reloads, 1) << "a fresh gameplay scene after the reveal";
}

// Runs the same claim twice, once with the advert abandoned and once watched. The skin must move
// from unlocked to claimed only in the second case.
TEST_F(RewardPanelTest, LaterGiftsNeedTheRewardedAd) {
    struct Case {
        bool earns;
        Status after;
    } cases[] = {{false, Status::HasUnlocked}, {true, Status::HasClaim}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.earns ? "ad watched" : "ad not watched");
        ads.rewardedEarns = c.earns;
        ads.rewardeds = 0;
        Open(false);
        EXPECT_TRUE(AdMarker().activeSelf());
        EXPECT_TRUE(panel->title->activeSelf());
        // 1.9 seconds and then 2.2 in total bracket the 2 second delay: still hidden just before,
        // visible just after.
        Seconds(1.9f);
        EXPECT_FALSE(panel->noThanksBtn->gameObject().activeSelf());
        Seconds(0.3f);
        EXPECT_TRUE(panel->noThanksBtn->gameObject().activeSelf()) << "no thanks pops in 2 s after opening";

        Click(panel->claimBtn);
        Seconds(0.3f);
        EXPECT_EQ(ads.rewardeds, 1);
        EXPECT_EQ(StatusOf(Gift().id), c.after);
        EXPECT_EQ(panel->IsShowing(), !c.earns) << "an unwatched ad leaves the offer open";
        EXPECT_EQ(popup->IsShowing(), c.earns);
        EXPECT_EQ(panel->claimBtn->interactable, !c.earns);
        if (!c.earns) {
            // The player may try again.
            ads.rewardedEarns = true;
            Click(panel->claimBtn);
            Seconds(0.3f);
            EXPECT_EQ(StatusOf(Gift().id), Status::HasClaim);
        }
        // The retry has left the skin claimed. Without clearing, the second case would start with
        // an owned skin and pass whatever the advert did.
        Record().collections.clear();
    }
}

TEST_F(RewardPanelTest, NoThanksKeepsTheSkinEarnedOffersAnInterstitialAndReloads) {
    Open(false);
    Seconds(2.5f);
    Click(panel->noThanksBtn);
    EXPECT_FALSE(panel->IsShowing());
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.front(), SoundController::BTN_TAP);
    EXPECT_EQ(ads.interstitials, 1);
    EXPECT_EQ(ads.rewardeds, 0);
    // The reload does not have to happen inside the click itself, so two frames are allowed for
    // it.
    Frames(2);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(StatusOf(Gift().id), Status::HasUnlocked);
}

TEST_F(RewardPanelTest, NoThanksOverTheCollectionOnlyClosesThePanel) {
    Open(false);
    GameObject* collection = GameObject::Create("SkinPanel");
    // A bare panel in this slot is enough to make the collection count as open. The same click as
    // in the previous test must then bring neither an interstitial nor a reload.
    ui.controller->skinPanel = collection->AddComponent<BasePanel>();
    Seconds(2.5f);
    Click(panel->noThanksBtn);
    Frames(2);
    EXPECT_FALSE(panel->IsShowing());
    EXPECT_EQ(ads.interstitials, 0);
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(StatusOf(Gift().id), Status::HasUnlocked);
}

TEST_F(RewardPanelTest, UnlockPopupOverTheStoreKeepsTheStore) {
    Build();
    GameObject* store = GameObject::Create("StorePanel");
    ui.controller->storePanel = store->AddComponent<BasePanel>();
    ui.controller->unlockItemPopup->Show(Gift());
    // The skin is claimed as soon as the popup is shown, not when the reveal ends, so closing the
    // game halfway would not change its status.
    EXPECT_EQ(StatusOf(Gift().id), Status::HasClaim);
    // Just past the 3 seconds of opening plus 3 of reveal, when the popup has closed by itself.
    Seconds(6.2f);
    EXPECT_FALSE(ui.controller->unlockItemPopup->IsShowing());
    EXPECT_EQ(reloads, 0);
}

TEST_F(RewardPanelTest, AnOwnedSkinOfferedAgainStaysOwned) {
    Build();
    ItemData gift = Gift();
    SaveDataItem owned;
    owned.id = gift.id;
    owned.name = gift.name;
    // The furthest status, a skin in use. Offering it again must not set it back to merely
    // unlocked.
    owned.status = Status::HasUsed;
    Record().collections.push_back(owned);
    std::size_t entries = Record().collections.size();
    ui.controller->rewardPanel->Show(gift);
    EXPECT_EQ(StatusOf(gift.id), Status::HasUsed);
    EXPECT_EQ(Record().collections.size(), entries) << "no second entry";
}

// The whole road: a run with a skin picked up ends, the lose popup closes and the offer opens.
TEST_F(RewardPanelTest, LosingWithACollectedSkinOpensTheOffer) {
    Record().isFirstTimeOpenGift = false;
    Build();
    Click(ui.home->startBtn);
    Seconds(1);
    // Puts the controller in the state of a finished run that picked up a skin. All of it must be
    // in place before the lose popup is shown, which later hands the skin to the offer.
    scene.controller->skinReward = Gift();
    scene.controller->score = 4;
    scene.controller->started = false;
    scene.failPopup->Show();
    Seconds(2.5f);
    Click(ui.closeButton);
    Seconds(3);  // the tower's return, then the closing sequence
    RewardPanel* offer = ui.controller->rewardPanel;
    EXPECT_FALSE(scene.failPopup->IsShowing());
    EXPECT_TRUE(offer->IsShowing());
    EXPECT_EQ(offer->nameTxt->text(), Gift().displayname);
    EXPECT_EQ(StatusOf(Gift().id), Status::HasUnlocked);
    EXPECT_EQ(reloads, 0) << "the offer takes over from the reload";
}

}  // namespace

// Pictures of the offer and of the reveal, written to <build>/shell_shots/.

namespace {

// Derives from the panel tests to reuse Open and the claim steps; the tests of the base are not
// run again for it.
class RewardShotTest : public RewardPanelTest {
protected:
    // Runs the world on from its present moment and saves one frame. The result says only that a
    // picture was written, not that it looks right.
    bool Capture(const std::string& name, float after) {
        std::filesystem::path dir = std::filesystem::path(TOFU_BINARY_DIR) / "shell_shots";
        std::filesystem::create_directories(dir);
        frontend::HeadlessOptions options;
        options.width = 540;
        options.height = 960;
        options.screenshotPath = (dir / (name + ".png")).string();
        // The runner expects a point on the world's clock, not a delay, so the wait is added to
        // the present time.
        options.screenshotAt = world.time().unscaledTime + after;
        return frontend::HeadlessRunner::Run(world, options).screenshotWritten;
    }
};

TEST_F(RewardShotTest, Offer) {
    Open(false);
    // Late enough for the no thanks button, which comes after 2 seconds, to be in the picture.
    EXPECT_TRUE(Capture("reward_offer", 2.6f));
}

TEST_F(RewardShotTest, Opening) {
    Open(true);
    Click(panel->claimBtn);
    Seconds(0.3f);
    // At most 0.8 seconds into the reveal, while the opening effect plays and the icon is still
    // hidden.
    EXPECT_TRUE(Capture("unlock_opening", 0.5f));
}

TEST_F(RewardShotTest, Reveal) {
    Open(true);
    Click(panel->claimBtn);
    Seconds(0.3f);
    // Under 4 seconds into the reveal: after the icon and name appear at 3, before the popup
    // closes at about 6.
    EXPECT_TRUE(Capture("unlock_reveal", 3.6f));
}

}  // namespace
