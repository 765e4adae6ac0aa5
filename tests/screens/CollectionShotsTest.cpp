// Pictures of the collection for a look, at the reference 540x960 and at a tall 9:20 window:
// both tabs, a locked skin, a claim and a turned page. Written to <build>/screens_shots/.
#include <filesystem>

#include "ShotCapture.h"
#include "engine/ui/ScreenMetrics.h"
#include "progress/UnlockRules.h"
#include "screens/collection/ItemUI.h"
#include "screens/collection/SkinPanel.h"
#include "shell/ShellFixture.h"
#include "ui/HomeScreenPanel.h"
#include "ui/NotifiBtn.h"
#include "ui/PageSwiper.h"
#include "ui/TabBtn.h"
#include "ui/UIController.h"

using Status = SaveDataItem::ItemStatus;

namespace {

// Every test runs once per window size and writes its own picture for each, after bringing the
// collection into the state to be looked at.
class CollectionShotsTest : public ShellFixture, public testing::WithParamInterface<ShotSize> {
protected:
    void Open() {
        ShotSize size = GetParam();
        // The size is set before the interface is built, so that the layout is made for this
        // window.
        engine::ui::ScreenMetrics::SetSize(size.width, size.height);
        Record().highScore = 30;
        Record().gold = 840;
        // A player some way in: a few skins owned, one worn, one new, one earned.
        Own("cat_2", Status::HasUsed);
        Own("cat_5", Status::HasUsed);
        Own("cat_9", Status::HasClaim);
        Own("cat_14", Status::HasUnlocked);
        Own("tofu_3", Status::HasUsed);
        Own("tofu_7", Status::HasUnlocked);
        // The two worn skins are also owned above with the used status, so record and cells tell
        // the same story.
        Record().PLAYER_SKIN = "cat_5";
        Record().TOFU_SKIN = "tofu_3";
        Build();
        panel = static_cast<SkinPanel*>(ui.controller->skinPanel);
        Click(ui.home->collectionBtn);
        Seconds(0.7f);
    }

    // Looks the skin up by its catalogue name; a name the catalogue does not have adds nothing to
    // the record.
    void Own(const std::string& name, Status status) {
        for (const ItemData& item : DataManager::Instance().itemDatas) {
            if (item.name != name) continue;
            Record().collections.push_back(UnlockRules::EntryFor(item, status));
        }
    }

    // Needs the panel that Open sets. The result is null for an unknown name, and the tests use it
    // straight away, so they must ask for names that have a cell.
    ItemUI* Cell(const std::string& name) {
        for (auto& [group, cells] : panel->itemsUI)
            for (ItemUI* cell : cells)
                if (cell->gameObject().name == name) return cell;
        return nullptr;
    }

    bool Capture(const std::string& name, float after) {
        // The size label is part of the file name, as in "collection_cats_tall", so the sizes do
        // not overwrite each other.
        return CaptureShot(world, "collection_" + name + "_" + GetParam().name, GetParam().width, GetParam().height, after);
    }

    SkinPanel* panel = nullptr;
};

TEST_P(CollectionShotsTest, CatTabWithASelectedSkin) {
    Open();
    Cell("cat_2")->OnBtnItemClicked();
    EXPECT_TRUE(Capture("cats", 0.3f));
}

TEST_P(CollectionShotsTest, BlockTab) {
    Open();
    panel->TabOf(ItemType::TofuSkin)->Open();
    EXPECT_TRUE(Capture("blocks", 0.3f));
}

TEST_P(CollectionShotsTest, LockedSkin) {
    Record().highScore = 30;
    Open();
    // This skin is not among those Open hands to the player, so the tap leads to the locked view.
    Cell("cat_4")->OnBtnItemClicked();
    EXPECT_TRUE(Capture("locked", 0.3f));
}

TEST_P(CollectionShotsTest, ShopSkinLocked) {
    Open();
    for (const ItemData& item : DataManager::Instance().itemDatas) {
        // Takes the first shop skin for the cat from the catalogue, so the picture does not depend
        // on a fixed name.
        if (item.type == ItemType::PlayerSkin && item.unlocktype == ItemUnlockType::Shop) {
            Cell(item.name)->OnBtnItemClicked();
            break;
        }
    }
    EXPECT_TRUE(Capture("locked_shop", 0.3f));
}

TEST_P(CollectionShotsTest, ClaimAnEarnedSkin) {
    // The free first gift counts as spent, so the offer is the one that asks for an advertisement.
    // The long wait before the picture leaves time for the button that declines it.
    Record().isFirstTimeOpenGift = false;
    Open();
    Cell("cat_14")->OnBtnItemClicked();
    EXPECT_TRUE(Capture("claim", 2.6f));
}

TEST_P(CollectionShotsTest, SecondPage) {
    Open();
    Click(panel->pageItem->nextBtn);
    EXPECT_TRUE(Capture("page2", 1));
}

INSTANTIATE_TEST_SUITE_P(Sizes, CollectionShotsTest,
                         testing::Values(ShotSize{"540x960", 540, 960}, ShotSize{"tall", 540, 1200}, ShotSize{"wide", 720, 960}),
                         [](const testing::TestParamInfo<ShotSize>& info) {
                             std::string name = info.param.name;
                             // The label becomes the end of the test's name. Every label other
                             // than tall and wide turns into Reference, so a fourth size needs a
                             // branch of its own: googletest wants the names in a suite to be
                             // unique.
                             return name == "tall" ? std::string("Tall") : name == "wide" ? std::string("Wide") : std::string("Reference");
                         });

}  // namespace
