// The skin collection: pages and dots, the four statuses, the locked view, claims, equips, the
// random button, dragging pages, and the whole road from the home door to a run with a new look.
#include <algorithm>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/Scene.h"
#include "engine/Trace.h"
#include "engine/render/Camera.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "progress/UnlockRules.h"
#include "round/AnimationPlayer.h"
#include "round/Block.h"
#include "round/Character.h"
#include "round/SoundController.h"
#include "screens/collection/ItemUI.h"
#include "screens/collection/SkinPanel.h"
#include "screens/rewards/RewardPanel.h"
#include "screens/rewards/UnlockItemPopup.h"
#include "shell/ShellFixture.h"
#include "ui/HomeScreenPanel.h"
#include "ui/NotifiBtn.h"
#include "ui/PageSwiper.h"
#include "ui/TabBtn.h"
#include "ui/TopbarPanel.h"
#include "ui/UIController.h"

using namespace engine;
using Status = SaveDataItem::ItemStatus;

namespace {

// Drives the collection screen on top of the full interface. Tests prepare the record or the
// catalogue first and open the screen afterwards, because the cells take their look from both when
// they are built.
class CollectionTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // Kept as a copy, since some tests shorten the catalogue or change its counts.
        catalogue = DataManager::Instance().itemDatas;
        SceneManager::RegisterScene("Gameplay", [this] { ++reloads; });
    }
    void TearDown() override {
        // DataManager is shared by all tests in the process, so an altered catalogue would leak
        // into the next one.
        DataManager::Instance().itemDatas = catalogue;
        // Closed here as well, for a test that stops at a failed assertion before closing the
        // trace itself.
        Trace::Close();
        ShellFixture::TearDown();
    }

    // Opens the collection through its button on the home screen, building the interface only if
    // the test has not done so. A failed assertion leaves this helper but not the calling test.
    void Open() {
        if (!ui.controller) Build();
        panel = static_cast<SkinPanel*>(ui.controller->skinPanel);
        ASSERT_NE(panel, nullptr);
        Click(ui.home->collectionBtn);
        Frames(1);
        ASSERT_TRUE(panel->IsShowing());
    }

    // Finds the nth match, counted from 0. The counter goes down only when type and kind both fit:
    // with nth 1 the first match lowers it to 0 and the second is returned. The reference points
    // into the live catalogue, so it must not be kept across a replacement of that list.
    const ItemData& Item(ItemType type, ItemUnlockType kind, int nth = 0) {
        for (const ItemData& item : DataManager::Instance().itemDatas) {
            if (item.type == type && item.unlocktype == kind && nth-- == 0) return item;
        }
        ADD_FAILURE() << "no such item in the catalogue";
        return DataManager::Instance().itemDatas.front();
    }

    // Changes the record only. A cell that already exists keeps its old look until its data is set
    // again, so most tests call this before Open.
    void Own(const ItemData& item, Status status) { Record().collections.push_back(UnlockRules::EntryFor(item, status)); }

    // Goes through the cells of both tabs, whichever is open, as the cells carry the skin's name
    // as their object name.
    ItemUI* Cell(const std::string& name) {
        for (auto& [group, cells] : panel->itemsUI) {
            for (ItemUI* cell : cells)
                if (cell->gameObject().name == name) return cell;
        }
        ADD_FAILURE() << "no cell " << name;
        return nullptr;
    }

    Status StatusOf(int id) {
        const SaveDataItem* entry = Record().FindCollection(id);
        // A skin without an entry in the record counts as locked; locked skins need not be stored.
        return entry ? entry->status : Status::Locked;
    }

    // Looks at the object's own switch and not at its parents, so an object in a hidden panel can
    // still count as shown. Null counts as hidden.
    bool Shown(GameObject* object) { return object && object->activeSelf(); }

    // The screen point (pixels, origin bottom-left) at the centre of an interface object.
    Vec2 ScreenPoint(GameObject& object) {
        auto corners = ui::RectTransform::Of(object).GetWorldCorners();
        // Corners 0 and 2 lie across from each other, so their mean is the middle: (100, 200) and
        // (300, 400) give (200, 300).
        return (corners[0] + corners[2]) * 0.5f;
    }

    // Sends the tap through the input system instead of calling the button, so the object has to
    // be reachable on the screen at that point.
    void TapOn(GameObject& object) {
        world.input().FeedTap(ScreenPoint(object));
        Frames(2);
    }

    std::vector<ItemData> catalogue;
    std::string tracePath;
    SkinPanel* panel = nullptr;
    int reloads = 0;
};

// One catalogue size and the paging it must give at 16 cells a page: 17 cats need a second page
// with 1 cell, and 40 fill two pages and leave 40 - 32 = 8 for the third.
struct PageCase {
    int cats;
    int pages;
    int cellsOnLastPage;
};

class CollectionPagesTest : public CollectionTest, public testing::WithParamInterface<PageCase> {};

TEST_P(CollectionPagesTest, SixteenSkinsFillOnePageAndSeventeenNeedASecond) {
    const PageCase c = GetParam();
    std::vector<ItemData> items;
    int cats = 0;
    for (const ItemData& item : catalogue) {
        // Block skins pass without touching the counter, because the right side is not evaluated
        // for them. Only cat skins are counted, and the first c.cats of them stay.
        if (item.type == ItemType::TofuSkin || cats++ < c.cats) items.push_back(item);
    }
    // Has to happen before opening, since pages and cells are made from this list.
    DataManager::Instance().itemDatas = items;
    Open();
    TabBtn* tab = panel->TabOf(ItemType::PlayerSkin);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(static_cast<int>(tab->tabTarget.size()), c.pages);
    EXPECT_EQ(static_cast<int>(tab->tabPointTarget.size()), c.pages) << "one dot a page";
    EXPECT_EQ(panel->pageItem->pageCount(), c.pages);
    EXPECT_EQ(static_cast<int>(panel->pageItem->listPoint.size()), c.pages);
    EXPECT_EQ(static_cast<int>(tab->tabTarget.back()->transform().children().size()), c.cellsOnLastPage);
    EXPECT_EQ(static_cast<int>(panel->itemsUI[0].size()), c.cats);
    // The forward button is there only if a page follows; the screen opens on the first page, so
    // there is none to go back to.
    EXPECT_EQ(Shown(&panel->pageItem->nextBtn->gameObject()), c.pages > 1);
    EXPECT_FALSE(Shown(&panel->pageItem->prevBtn->gameObject()));
}

INSTANTIATE_TEST_SUITE_P(Catalogue, CollectionPagesTest,
                         testing::Values(PageCase{16, 1, 16}, PageCase{17, 2, 1}, PageCase{40, 3, 8}));

TEST_F(CollectionTest, CellsShowTheirStatus) {
    const ItemData& used = Item(ItemType::PlayerSkin, ItemUnlockType::HighestScore, 1);
    const ItemData& earned = Item(ItemType::PlayerSkin, ItemUnlockType::Collect);
    const ItemData& claimed = Item(ItemType::PlayerSkin, ItemUnlockType::Shop);
    const ItemData& locked = Item(ItemType::PlayerSkin, ItemUnlockType::Event);
    Own(used, Status::HasUsed);
    Own(earned, Status::HasUnlocked);
    Own(claimed, Status::HasClaim);
    Open();
    struct Case {
        const ItemData& item;
        bool lock, ad, dot;
    };
    // An earned skin has the advertisement mark and the dot, a claimed one just the dot, a used
    // one nothing, and a skin without an entry the lock.
    for (const Case& c : {Case{used, false, false, false}, Case{earned, false, true, true},
                          Case{claimed, false, false, true}, Case{locked, true, false, false}}) {
        ItemUI* cell = Cell(c.item.name);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(Shown(cell->lockIcon), c.lock) << c.item.name;
        EXPECT_EQ(Shown(cell->adsIcon), c.ad) << c.item.name;
        EXPECT_EQ(Shown(cell->notifiIcon), c.dot) << c.item.name;
        EXPECT_EQ(cell->displayName, c.item.displayname);
        EXPECT_EQ(cell->nameTxt->text(), c.item.displayname);
    }
    EXPECT_TRUE(Shown(panel->TabOf(ItemType::PlayerSkin)->notifiIcon)) << "new cat skins";
    // No block skin was given as new, so the dot on the cat tab must not spread to the other tab.
    EXPECT_FALSE(Shown(panel->TabOf(ItemType::TofuSkin)->notifiIcon));
}

TEST_F(CollectionTest, TappingAClaimedSkinEquipsItAndClearsTheDots) {
    const ItemData& skin = Item(ItemType::PlayerSkin, ItemUnlockType::Shop);
    Own(skin, Status::HasClaim);
    tracePath = (folder / "trace.jsonl").string();
    // The trace is opened before the tap so that the equip event lands in it; the file is read at
    // the end.
    ASSERT_TRUE(Trace::Open(tracePath));
    Open();
    ItemUI* cell = Cell(skin.name);
    ASSERT_TRUE(Shown(panel->TabOf(ItemType::PlayerSkin)->notifiIcon));

    // Drops the sounds made while opening, so that the list holds just what the tap on the cell
    // plays.
    sounds.clear();
    cell->OnBtnItemClicked();
    EXPECT_EQ(StatusOf(skin.id), Status::HasUsed);
    EXPECT_EQ(Record().PLAYER_SKIN, skin.name) << "stored in the record";
    EXPECT_EQ(scene.character->anim->skin, skin.name) << "worn by the cat";
    EXPECT_FALSE(Shown(cell->notifiIcon));
    EXPECT_FALSE(Shown(cell->adsIcon));
    EXPECT_FALSE(Shown(panel->TabOf(ItemType::PlayerSkin)->notifiIcon)) << "it was the tab's last new skin";
    EXPECT_EQ(panel->curItemClicked, cell);
    EXPECT_EQ(cell->GetComponent<ui::Image>()->sprite(), cell->selectedImg);
    EXPECT_EQ(sounds, std::vector<std::string>{SoundController::BTN_TAP});

    // Again: nothing more happens.
    Record().PLAYER_SKIN = "cat_1";
    cell->OnBtnItemClicked();
    EXPECT_EQ(Record().PLAYER_SKIN, "cat_1");

    // Another owned skin takes the selection.
    const ItemData& other = Item(ItemType::PlayerSkin, ItemUnlockType::Shop, 1);
    Own(other, Status::HasUsed);
    ItemUI* second = Cell(other.name);
    // The cell was built before the player owned this skin, so it has to read its status again;
    // otherwise the tap would meet a locked cell.
    second->SetData(second->data);
    second->OnBtnItemClicked();
    EXPECT_EQ(Record().PLAYER_SKIN, other.name);
    EXPECT_EQ(cell->GetComponent<ui::Image>()->sprite(), cell->baseImg);

    // Closed before reading, so that the whole trace is in the file.
    Trace::Close();
    std::ifstream in(tracePath);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The key that follows is part of the search, which fixes the place of the event within the
    // line as well as its name.
    EXPECT_NE(text.find(R"("event":"equip")" + std::string(R"(,"t")")), std::string::npos);
    EXPECT_NE(text.find(R"("type":"cat","name":")" + skin.name + "\""), std::string::npos) << text;
}

TEST_F(CollectionTest, LockedSkinsSayHowToUnlockThem) {
    // The three values are a quarter of the counts set below: 50 of 200, 300 of 1200 and 2 of 8
    // all fill the bar to 0.25.
    Record().highScore = 50;
    Record().totalScore = 300;
    Record().dayLoginCount = 2;
    struct Case {
        ItemUnlockType kind;
        int count;  // 0: the catalogue's
        bool progress, store;
        std::string text;  // empty: no description
        float fill;
    };
    const Case cases[] = {
        {ItemUnlockType::HighestScore, 200, true, false, "Reach 200 score to unlock", 0.25f},
        {ItemUnlockType::TotalScore, 1200, true, false, "Reach 1200 total score to unlock", 0.25f},
        {ItemUnlockType::DailyLogin, 8, true, false, " Login 8 day to unlock", 0.25f},
        {ItemUnlockType::Collect, 0, false, false, "Unlock randomly while playing", 0},
        {ItemUnlockType::Shop, 0, false, true, "", 0},
        {ItemUnlockType::Event, 0, false, false, "Complete event's missons to unlock", 0},
    };
    // Gives the first cat skin of a kind a round count. It is the same skin that Item finds
    // further down, and it is changed before opening so that the texts and bars use the new
    // number.
    for (const Case& c : cases) {
        if (c.count > 0) {
            for (ItemData& item : DataManager::Instance().itemDatas) {
                if (item.type == ItemType::PlayerSkin && item.unlocktype == c.kind) {
                    item.count = c.count;
                    break;
                }
            }
        }
    }
    Open();
    for (const Case& c : cases) {
        const ItemData& item = Item(ItemType::PlayerSkin, c.kind);
        SCOPED_TRACE(item.name);
        Cell(item.name)->OnBtnItemClicked();
        ASSERT_TRUE(panel->IsInfoShowing());
        EXPECT_FALSE(Shown(panel->mainPanel));
        EXPECT_EQ(panel->itemNameTxt->text(), item.displayname);
        // The switch sits on the bar's holder, the parent of the filled image, so the holder is
        // checked; an image without a parent counts as no bar.
        EXPECT_EQ(Shown(panel->processImg->transform().parent() ? &panel->processImg->transform().parent()->gameObject()
                                                                 : nullptr),
                  c.progress);
        EXPECT_EQ(Shown(&panel->buyFromShopBtn->gameObject()), c.store);
        EXPECT_EQ(Shown(&panel->descriptionTxt->gameObject()), !c.text.empty());
        if (!c.text.empty()) {
            EXPECT_EQ(panel->descriptionTxt->text(), c.text);
        }
        // The fill is compared only where the bar is shown, as an old value may remain on a hidden
        // one.
        if (c.progress) {
            EXPECT_FLOAT_EQ(panel->processImg->fillAmount(), c.fill);
        }
        EXPECT_EQ(StatusOf(item.id), Status::Locked) << "looking changes nothing";
        // With the locked view open, closing goes back to the cells, which leaves the panel ready
        // for the next case.
        panel->OnBtnCloseClicked();
    }
    // The same locked cell twice shows its view both times.
    ItemUI* cell = Cell(Item(ItemType::PlayerSkin, ItemUnlockType::Event).name);
    // Unlike a worn skin, whose second tap is ignored, a locked one must answer every time, or its
    // view could not be opened again after closing.
    cell->OnBtnItemClicked();
    panel->OnBtnCloseClicked();
    cell->OnBtnItemClicked();
    EXPECT_TRUE(panel->IsInfoShowing());
}

TEST_F(CollectionTest, CloseLeavesTheLockedViewFirstThenTheCollection) {
    // Built by hand, because the height of the cat is needed before the camera starts to move.
    Build();
    float catHeight = scene.character->transform().position().y;
    Open();
    // Lets the camera finish its way down before its height is measured.
    Seconds(0.6f);
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_NEAR(camera->transform().position().y, catHeight - panel->cameraDrop, 0.01f) << "the cat above the sheet";
    EXPECT_FALSE(ui.home->IsShowing());
    EXPECT_FALSE(ui.topbar->IsShowing());

    Cell(Item(ItemType::PlayerSkin, ItemUnlockType::Collect).name)->OnBtnItemClicked();
    ASSERT_TRUE(panel->IsInfoShowing());
    // The same button takes one step at a time: the first press leaves the locked view, the second
    // the whole collection.
    Click(panel->closeBtn);
    EXPECT_TRUE(panel->IsShowing());
    EXPECT_FALSE(panel->IsInfoShowing());
    EXPECT_TRUE(Shown(panel->mainPanel));

    Click(panel->closeBtn);
    EXPECT_FALSE(panel->IsShowing());
    EXPECT_TRUE(ui.home->IsShowing());
    EXPECT_TRUE(ui.topbar->IsShowing());
    // The camera needs about a second to return to height 0.
    Seconds(1.1f);
    EXPECT_NEAR(camera->transform().position().y, 0, 0.01f);
}

TEST_F(CollectionTest, TheBackKeyClosesLikeTheCloseButtonButNotUnderAGiftPopup) {
    const ItemData& skin = Item(ItemType::PlayerSkin, ItemUnlockType::Collect);
    Own(skin, Status::HasUnlocked);
    Open();
    auto back = [this] {
        world.input().FeedKeyDown(KeyCode::Escape);
        Frames(1);
        // The key is let go after the frame, so the next call counts as a new press and not as a
        // key still held.
        world.input().FeedKeyUp(KeyCode::Escape);
    };
    Cell(Item(ItemType::PlayerSkin, ItemUnlockType::Event).name)->OnBtnItemClicked();
    back();
    EXPECT_FALSE(panel->IsInfoShowing());
    EXPECT_TRUE(panel->IsShowing());

    Cell(skin.name)->OnBtnItemClicked();
    ASSERT_TRUE(ui.controller->rewardPanel->IsShowing());
    back();
    // The key must not reach the collection while the offer lies over it. Once the offer is
    // hidden, the same key closes the panel.
    EXPECT_TRUE(panel->IsShowing()) << "the offer is on top";
    ui.controller->rewardPanel->Hide();
    back();
    EXPECT_FALSE(panel->IsShowing());
    EXPECT_TRUE(ui.home->IsShowing());
}

TEST_F(CollectionTest, TheStoreButtonOpensTheStoreOrSaysComingSoon) {
    Open();
    Cell(Item(ItemType::PlayerSkin, ItemUnlockType::Shop).name)->OnBtnItemClicked();
    ASSERT_TRUE(panel->buyFromShopBtn->gameObject().activeInHierarchy());
    Click(panel->buyFromShopBtn);
    EXPECT_FALSE(panel->IsShowing());
    // Both outcomes are accepted: with a store panel in the interface it opens, without one the
    // player lands on the home screen with a notice.
    if (BasePanel* store = ui.controller->storePanel) {
        EXPECT_TRUE(store->IsShowing());
    } else {
        EXPECT_TRUE(ui.home->IsShowing());
        EXPECT_TRUE(ui.home->comingSoonNotice->activeSelf()) << "no store yet";
    }
}

TEST_F(CollectionTest, AnEarnedSkinIsClaimedFromItsCellAndWorn) {
    // Marks the gift as the first one, which is given without an advertisement.
    Record().isFirstTimeOpenGift = true;
    const ItemData& skin = Item(ItemType::PlayerSkin, ItemUnlockType::Collect);
    Own(skin, Status::HasUnlocked);
    Open();
    ItemUI* cell = Cell(skin.name);
    cell->OnBtnItemClicked();
    RewardPanel* offer = ui.controller->rewardPanel;
    ASSERT_TRUE(offer->IsShowing());
    EXPECT_EQ(CountLog("Show 2"), 1) << "the cell variant";
    EXPECT_EQ(offer->nameTxt->text(), skin.displayname);
    // The offer must show the very picture of the tapped cell, so the sprites are compared and not
    // just the names.
    EXPECT_EQ(offer->rewardIcon->sprite(), cell->icon->sprite());
    EXPECT_EQ(StatusOf(skin.id), Status::HasUnlocked);

    Click(offer->claimBtn);
    EXPECT_EQ(ads.rewardeds, 0) << "the first gift is free";
    // A short wait for the offer to give way to the opening popup. The status has moved from
    // unlocked to claimed by then, ahead of the reveal, while wearing the skin comes later.
    Seconds(0.3f);
    UnlockItemPopup* opening = ui.controller->unlockItemPopup;
    EXPECT_TRUE(opening->IsShowing());
    EXPECT_FALSE(offer->IsShowing());
    EXPECT_EQ(StatusOf(skin.id), Status::HasClaim);
    // Cleared so that the sound found after the wait belongs to the reveal and not to the taps
    // before it.
    sounds.clear();
    Seconds(3.1f);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), SoundController::GET_ITEM), sounds.end());
    // The second wait covers the rest of the popup, after which the skin is worn and the scene
    // loaded once more.
    Seconds(3.1f);
    EXPECT_EQ(StatusOf(skin.id), Status::HasUsed) << "worn after the reveal";
    EXPECT_EQ(Record().PLAYER_SKIN, skin.name);
    EXPECT_EQ(reloads, 1) << "then the gameplay scene reloads";
}

TEST_F(CollectionTest, ALaterEarnedSkinNeedsTheAdAndNoThanksKeepsItEarned) {
    Record().isFirstTimeOpenGift = false;
    const ItemData& skin = Item(ItemType::TofuSkin, ItemUnlockType::Collect);
    Own(skin, Status::HasUnlocked);
    Open();
    ItemUI* cell = Cell(skin.name);
    cell->OnBtnItemClicked();
    RewardPanel* offer = ui.controller->rewardPanel;
    // The advertisement is asked for but earns nothing, so the request is counted while the offer
    // stays and the skin keeps its earned status.
    ads.rewardedEarns = false;
    Click(offer->claimBtn);
    EXPECT_EQ(ads.rewardeds, 1);
    EXPECT_TRUE(offer->IsShowing()) << "no reward, no gift";
    // The button that declines comes in late, so the test waits before pressing it.
    Seconds(2.5f);
    Click(offer->noThanksBtn);
    Frames(2);
    EXPECT_FALSE(offer->IsShowing());
    EXPECT_TRUE(panel->IsShowing()) << "back in the collection";
    EXPECT_EQ(ads.interstitials, 1) << "only the door's";
    // Declining from a cell leads back to the collection, so the scene must not reload as it does
    // after a claim.
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(StatusOf(skin.id), Status::HasUnlocked);
    EXPECT_TRUE(Shown(cell->adsIcon));
}

TEST_F(CollectionTest, RandomWearsAnOwnedSkinOfTheOpenTab) {
    Open();
    // The start-up unlocks the free skins; here the player owns no block skin at all.
    std::erase_if(Record().collections, [](const SaveDataItem& entry) { return entry.type == ItemType::TofuSkin; });
    // A skin without an entry in the record serves as a marker: if the random button equipped
    // anything, the name would change.
    Record().TOFU_SKIN = "tofu_3";
    panel->TabOf(ItemType::TofuSkin)->Open();
    panel->OnBtnRdClicked();
    EXPECT_EQ(Record().TOFU_SKIN, "tofu_3") << "no owned block skin: nothing happens";

    const ItemData& a = Item(ItemType::TofuSkin, ItemUnlockType::Shop);
    const ItemData& b = Item(ItemType::TofuSkin, ItemUnlockType::Shop, 1);
    const ItemData& earned = Item(ItemType::TofuSkin, ItemUnlockType::Collect);
    Own(a, Status::HasUsed);
    Own(b, Status::HasClaim);
    // Earned but not claimed yet, so the random button must leave it out although it has an entry.
    Own(earned, Status::HasUnlocked);
    // An owned skin of the other tab, there to show that the draw keeps to the open tab.
    Own(Item(ItemType::PlayerSkin, ItemUnlockType::Shop), Status::HasUsed);
    std::string cat = Record().PLAYER_SKIN;
    std::set<std::string> worn;
    // With two skins drawn evenly, the chance that 40 draws miss one of them is 2 in 2^40, so a
    // failure here points to the choice and not to bad luck.
    for (int i = 0; i < 40; ++i) {
        panel->OnBtnRdClicked();
        worn.insert(Record().TOFU_SKIN);
    }
    EXPECT_EQ(worn, (std::set<std::string>{a.name, b.name})) << "owned block skins only";
    EXPECT_EQ(Record().PLAYER_SKIN, cat) << "the cat tab is not open";
    EXPECT_EQ(StatusOf(b.id), Status::HasClaim) << "statuses stay";
    // The block standing in the scene has to follow the last draw, not just the record.
    EXPECT_EQ(scene.controller->blocks.front()->anim->skin, Record().TOFU_SKIN);
}

TEST_F(CollectionTest, APageTurnsOncePerDragWhateverItsLengthOrSpeed) {
    Open();
    PageSwiper* swiper = panel->pageItem;
    // The cases and the snap value below are worked out for three pages.
    ASSERT_EQ(swiper->pageCount(), 3);
    GameObject& view = panel->tabTrf->transform().parent()->gameObject();
    Vec2 centre = ScreenPoint(view);
    struct Case {
        int from;
        float pixels;  // the pointer's move; to the left turns forward
        int frames;    // the drag's length in frames: its speed (the first 10 px only start the drag)
        int expected;
    };
    const Case cases[] = {
        {0, -6, 1, 0},     // under the drag threshold: a tap, not a drag
        {0, -40, 20, 1},   // short and slow
        {0, -40, 3, 1},    // short and fast
        {0, -400, 30, 1},  // long and slow: still one page
        {0, -400, 2, 1},   // long flick
        {0, 200, 10, 0},   // back from the first page
        {1, 60, 8, 0},     // back one
        {1, -400, 2, 2},   // on to the last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << ", " << c.pixels << " px in " << c.frames << " frames");
        // Goes back to the first page, so that the following calls of Next lead to the page the
        // case starts from.
        swiper->OnUpdateTab();
        for (int i = 0; i < c.from; ++i) swiper->Next();
        // Lets the easing from the setup come to rest, or it would mix with the drag.
        Frames(90);
        world.input().FeedPointerDown(centre);
        Frames(1);
        for (int f = 1; f <= c.frames; ++f) {
            // Spreads the move evenly and ends exactly at the full distance: -400 in 2 frames goes
            // 200 px a frame, in 30 frames about 13.
            world.input().FeedPointerMove({centre.x + c.pixels * f / c.frames, centre.y});
            Frames(1);
        }
        world.input().FeedPointerUp({centre.x + c.pixels, centre.y});
        Frames(1);
        // The page is decided on release, before the view has eased there; position and dots are
        // checked after the wait.
        EXPECT_EQ(swiper->possisi, c.expected);
        Frames(90);
        EXPECT_NEAR(panel->pageItem->scrollBar->value(), PageSwiper::SnapValue(c.expected, 3), 0.01f) << "eased onto it";
        for (std::size_t i = 0; i < swiper->listPoint.size(); ++i) {
            EXPECT_EQ(swiper->listPoint[i]->sprite(),
                      static_cast<int>(i) == c.expected ? swiper->selectedPoint : swiper->basePoint);
        }
    }
}

// The road a player takes: the door, the block tab, a block skin, close, and a run with it.
TEST_F(CollectionTest, EndToEndABlockSkinFromTheDoorToTheTowerAndTheSavedRecord) {
    const ItemData& skin = Item(ItemType::TofuSkin, ItemUnlockType::Shop);
    Own(skin, Status::HasClaim);
    Record().currentlyClassicMode = false;  // no boost blocks: every block shows the skin
    // Built without Open, because this test goes in by a real tap on the door.
    Build();
    panel = static_cast<SkinPanel*>(ui.controller->skinPanel);
    TapOn(ui.home->collectionBtn->gameObject());
    ASSERT_TRUE(panel->IsShowing());
    Seconds(0.6f);

    TapOn(panel->TabOf(ItemType::TofuSkin)->gameObject());
    ASSERT_EQ(panel->curTabBtnClicked, panel->TabOf(ItemType::TofuSkin));
    ItemUI* cell = Cell(skin.name);
    ASSERT_TRUE(cell->gameObject().activeInHierarchy());
    TapOn(cell->gameObject());
    EXPECT_EQ(StatusOf(skin.id), Status::HasUsed);
    // An entry in the tower may be empty or have no animation, so those are passed over.
    for (const Ref<Block>& block : scene.controller->blocks) {
        if (block && block->anim) {
            EXPECT_EQ(block->anim->skin, skin.name) << "the tower wears it";
        }
    }

    TapOn(panel->closeBtn->gameObject());
    EXPECT_FALSE(panel->IsShowing());
    // Waits until the camera is home again before the start button is tapped.
    Seconds(1.1f);
    TapOn(ui.home->startBtn->gameObject());
    ASSERT_TRUE(scene.controller->started);
    std::size_t before = scene.controller->blocks.size();
    // Waits for the first new block but gives up after 600 frames, so a run that brings none fails
    // instead of hanging. Stopping at once also makes the last entry the new block.
    for (int frame = 0; frame < 600 && scene.controller->blocks.size() == before; ++frame) Frames(1);
    ASSERT_GT(scene.controller->blocks.size(), before) << "a block slid in";
    EXPECT_EQ(scene.controller->blocks.back()->anim->skin, skin.name) << "the run's new block has the new look";

    world.SendApplicationPause(true);  // a save moment
    // Closing the shared store makes the next call open it again, so the record below is read from
    // what was saved.
    Preferences::CloseShared();
    nlohmann::json saved = nlohmann::json::parse(Preferences::Shared().GetString("PlayerData"));
    EXPECT_EQ(saved["TOFU_SKIN"], skin.name);
    bool stored = false;
    // Id and status must fit in the same entry; the flag gathers the result over the whole list,
    // since the place of the skin in it is not fixed. The status is stored as a number.
    for (auto& entry : saved["collections"]) stored |= entry["id"] == skin.id && entry["status"] == 3;
    EXPECT_TRUE(stored) << saved["collections"].dump();
}

}  // namespace

// Cells built before the panel ever showed (the window makes their art ahead) still reach their
// tabs: the first opening shows the first page of cats, and the blocks tab has pages of its own.
TEST_F(CollectionTest, CellsBuiltAheadShowOnTheFirstOpening) {
    Build();
    auto* hidden = static_cast<SkinPanel*>(ui.controller->skinPanel);
    ASSERT_FALSE(hidden->IsShowing());
    // Makes the cells while the panel is still hidden; the opening that follows has to pick these
    // up and show the first page.
    hidden->BuildAhead();
    Open();
    TabBtn* cats = panel->TabOf(ItemType::PlayerSkin);
    TabBtn* blocks = panel->TabOf(ItemType::TofuSkin);
    ASSERT_NE(cats, nullptr);
    ASSERT_NE(blocks, nullptr);
    ASSERT_FALSE(cats->tabTarget.empty());
    EXPECT_TRUE(Shown(cats->tabTarget.front()));
    EXPECT_EQ(cats->tabTarget.size(), cats->tabPointTarget.size());
    EXPECT_FALSE(blocks->tabTarget.empty());
    // The swiper counts the pages of the open tab alone, so the block pages made at the same time
    // must not be added.
    EXPECT_EQ(panel->pageItem->pageCount(), static_cast<int>(cats->tabTarget.size()));
}
