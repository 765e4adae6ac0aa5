/*
 * Builds the gameplay interface in code: HUD, top bar, home screen with its world decor, tutorial,
 * popups, notices and the transition cover. Build runs the helpers in turn; they return their
 * widgets or write them into the shared Interface, and Build then wires the results into
 * UIController. Objects the scene's logic already owns, such as the score, the fail popup and the
 * pause, are moved under the canvas and given a look instead of being made anew. The order of
 * calls matters: BuildHud comes before BuildFailPopup, which finds the HUD through
 * built.scoreText, and BuildHome before BuildDecor, which fills the home panel's sprite slots.
 * Creation order also settles which layer covers which.
 */
#include "scenes/InterfaceBuilder.h"

#include <string>

#include "engine/BuildScope.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShapeSprites.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIParticles.h"
#include "round/Combo.h"
#include "round/FailPopup.h"
#include "round/FillImage.h"
#include "round/GameController.h"
#include "round/PauseGame.h"
#include "ads/NoAdsCheck.h"
#include "round/TextLabel.h"
#include "scenes/GameplayScene.h"
#include "ui/ComboView.h"
#include "ui/FailPopupView.h"
#include "ui/FillImageView.h"
#include "ui/HomeScreenPanel.h"
#include "ui/LandingFeedback.h"
#include "ui/RunPauseButton.h"
#include "ui/NotifiBtn.h"
#include "ui/PopOnEnable.h"
#include "ui/SafeArea.h"
#include "ui/TextLabelView.h"
#include "ui/TopbarPanel.h"
#include "ui/TutPanel.h"
#include "ui/UIController.h"
#include "ui/Ultils.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Label.h"
#include "ui/kit/Node.h"
#include "ui/kit/Palette.h"
#include "ui/kit/Picture.h"
#include "ui/kit/PopupCard.h"
#include "screens/ScreenContext.h"
#include "screens/win/WinScreen.h"
#include "screens/Screens.h"
#include "screens/rewards/RewardPanelBuilder.h"
#include "screens/rewards/UnlockItemPopupBuilder.h"

using namespace engine;
using engine::ui::RectTransform;
using namespace kit;

namespace {

// Top bar: the gold counter and the level pill.
TopbarPanel* BuildTopbar(GameObject& parent) {
    // The gold counter and the level pill have the same size and mirror each other at x 300 and
    // -300 from their corners, so an offset or width changed on one side needs the same change on
    // the other. The gold counter is a button; the level pill is display only.
    auto& root = Stretched("TopbarPanel", parent);
    auto* topbar = root.gameObject().AddComponent<TopbarPanel>();

    auto& gold = Node("Gold", root.gameObject(), kTopLeft, {300, -92}, {480, 134});
    Picture(gold.gameObject(), Art("ui/topbar_gold"), true);
    topbar->goldBtn = MakeButton(gold.gameObject());
    topbar->goldTxt = Write(Node("GoldText", gold.gameObject(), kCentre, {40, 4}, {320, 80}).gameObject(), "0", 50, kGoldText);
    topbar->goldTxt->bold = true;

    auto& level = Node("Level", root.gameObject(), kTopRight, {-300, -92}, {480, 134});
    Picture(level.gameObject(), Art("ui/topbar_level"));
    Label(level.gameObject(), "LevelWord", "Level", 34, kLilacText, kCentre, {-50, 4}, {160, 60})->bold = true;
    // "1" and "2" are starting texts. The panel keeps both label pointers, so the numbers can
    // change later without touching the layout.
    topbar->curLevelTxt = Label(level.gameObject(), "CurLevel", "1", 46, kLilacText, kCentre, {50, 4}, {70, 70});
    topbar->curLevelTxt->bold = true;
    Label(level.gameObject(), "Arrow", "›", 46, kLilacSoftText, kCentre, {108, 6}, {40, 70});
    topbar->nextLevelTxt = Label(level.gameObject(), "NextLevel", "2", 40, kLilacSoftText, kCentre, {158, 4}, {70, 70});
    return topbar;
}

// Carries out of BuildHome what has no place in HomeScreenPanel: Build passes the banners and the
// swap button on to UIController.
struct HomeParts {
    HomeScreenPanel* home = nullptr;
    GameObject* classicBanner = nullptr;
    GameObject* gravityBanner = nullptr;
    ui::Button* swapModeButton = nullptr;
};

// Both banners are made with the same position and size, so they lie exactly on top of each other
// when both are active. The returned object is the whole banner, title and pill together, so
// switching it switches both.
GameObject* ModeBanner(GameObject& parent, const std::string& name, const std::string& mode, unsigned colour) {
    auto& banner = Node(name, parent, kTop, {0, -300}, {760, 260});
    Headline(Node("Title", banner.gameObject(), kCentre, {0, 40}, {760, 160}).gameObject(), "Tofu Hop", 114, kPinkDeep);
    auto& pill = Node("Mode", banner.gameObject(), kCentre, {0, -86}, {280, 70});
    // A corner radius of 35 is half the height of 70, which makes the ends fully round. The other
    // pills follow the same rule, for example 60 on the 120 high best-score plate, so a new height
    // needs a new radius.
    Flat(pill.gameObject(), colour, 1, 35);
    Write(pill.gameObject(), mode, 36, 0xffffff)->bold = true;
    return &banner.gameObject();
}

// Adds the panel component first and then fills its pointers as each widget is made. The pieces
// meant for UIController come back beside it in HomeParts.
HomeParts BuildHome(GameObject& parent, const InterfaceDef& def) {
    HomeParts parts;
    auto& root = Stretched("HomeScreenPanel", parent);
    GameObject& home = root.gameObject();
    auto* panel = home.AddComponent<HomeScreenPanel>();
    panel->appear = PanelAppear::Fade;
    parts.home = panel;

    parts.classicBanner = ModeBanner(home, "ClassicBanner", "Classic", kClassicPill);
    parts.gravityBanner = ModeBanner(home, "GravityBanner", "Gravity", kGravityPill);

    // Best score under the title.
    auto& best = Node("Best", home, kTop, {0, -520}, {420, 120});
    Flat(best.gameObject(), 0xffffff, 0.82f, 60);
    Label(best.gameObject(), "BestWord", "BEST", 34, kInkFaint, kCentre, {-96, 0}, {160, 60})->bold = true;
    panel->highScoreTxt = Label(best.gameObject(), "HighScore", "0", 64, kInk, kCentre, {60, 2}, {220, 90});
    panel->highScoreTxt->bold = true;

    // Avatar: the profile door, under the gold counter.
    auto& profile = Node("ProfileBtn", home, kTopLeft, {130, -280}, {176, 176});
    panel->profileBtn = MakeButton(profile.gameObject());
    auto* frame = Flat(profile.gameObject(), 0xffffff, 1, 88, true);
    // Flat supplies the image and its colour; the sprite is then swapped for a circle of the
    // node's own size. Simple draws that sprite whole, where a sliced type would cut it into
    // corners and edges. The other round buttons use the same pair of lines.
    frame->SetSprite(ui::ShapeSprites::Circle(176));
    frame->type = ui::ImageType::Simple;
    auto& face = Node("Avatar", profile.gameObject(), kCentre, {0, 0}, {140, 140});
    panel->avatar = Picture(face.gameObject(), Art("IconShop/cat_1"));
    panel->avatar->preserveAspect = true;
    auto& ring = Node("Ring", profile.gameObject(), kCentre, {0, 0}, {176, 176});
    // The radius of 88 is half the 176 box, so the rounded frame closes into a plain ring. It is
    // created after the avatar and therefore lies over it.
    auto* ringImage = Picture(ring.gameObject(), ui::ShapeSprites::RoundedFrame(88, 10));
    ringImage->color = Color::Hex(0xffc4d4);

    // Side doors: left column and right column, clear of the tower in the middle.
    panel->settingBtn = IconButton(home, "SettingBtn", "blue", "settings", "Settings", kTopLeft, {130, -480});
    panel->rankingBtn = IconButton(home, "RankingBtn", "yellow", "ranking", "Ranks", kTopLeft, {130, -680});
    panel->challengeButton = IconButton(home, "ChallengeBtn", "purple", "challenge", "Challenge", kTopLeft, {130, -880});
    panel->shareBtn = IconButton(home, "ShareBtn", "green", "share", "Share", kTopLeft, {130, -1080});

    panel->shopBtn = IconButton<NotifiBtn>(home, "ShopBtn", "pink", "shop", "Store", kTopRight, {-130, -300}, true);
    panel->collectionBtn =
        IconButton<NotifiBtn>(home, "CollectionBtn", "purple", "collection", "Skins", kTopRight, {-130, -500}, true);
    panel->dailyRewardBtn = IconButton<NotifiBtn>(home, "DailyRewardBtn", "yellow", "daily", "Daily", kTopRight,
                                                  {-130, -700}, true);
    panel->eventBtn = IconButton<NotifiBtn>(home, "EventBtn", "green", "gift", "", kTopRight, {-130, -900}, true);
    // The side doors are a little smaller than the boosts, so both columns fit above the start
    // button even when the banner lifts it.
    for (ui::Button* door : {static_cast<ui::Button*>(panel->settingBtn), static_cast<ui::Button*>(panel->rankingBtn),
                             static_cast<ui::Button*>(panel->challengeButton), static_cast<ui::Button*>(panel->shareBtn)}) {
        // The casts give the braced list a single element type; the loop could not deduce one from
        // pointers of different types.
        door->transform().SetLocalScale({0.9f, 0.9f, 1});
    }
    // These four pointers already share one type, so this list needs no casts.
    for (auto* door : {panel->shopBtn, panel->collectionBtn, panel->dailyRewardBtn, panel->eventBtn}) {
        door->transform().SetLocalScale({0.9f, 0.9f, 1});
    }
    GameObject& eventObject = panel->eventBtn->gameObject();
    // The event art covers the button's whole face, so the small icon that IconButton made is
    // switched off.
    if (auto* icon = eventObject.Find("Icon")) icon->SetActive(false);
    panel->halloweenEventButton = Art("ui/event_halloween");
    panel->christmasEventButton = Art("ui/event_christmas");
    // The image is used without a null check, so IconButton must keep an Image on the button's own
    // object and not on a child.
    auto* eventFace = eventObject.GetComponent<ui::Image>();
    eventFace->SetSprite(panel->halloweenEventButton);
    // Takes the place of a caption, which is why the event door was made with an empty one. The
    // negative y puts the text at and below the button's lower edge.
    panel->cdEventTxt = Label(eventObject, "Countdown", "", 32, kInk, kBottom, {0, -30}, {260, 46});
    panel->cdEventTxt->bold = true;
    panel->cdEventTxt->outline = true;
    panel->cdEventTxt->outlineColor = Color::Hex(kCream);
    panel->cdEventTxt->outlineWidth = 4;

    // The start button low on the plate, under the tower, with the two boosts beside it.
    panel->classicStart = Art("ui/start_classic");
    panel->gravityStart = Art("ui/start_gravity");
    auto& start = Node("StartBtn", home, kBottom, {0, 112}, {500, 190});
    panel->startBtn = MakeButton(start.gameObject());
    Picture(start.gameObject(), panel->classicStart, true);

    // The button and badge parameters are references to pointers, so one call fills two fields of
    // the panel. The badge is anchored at {1, 1}, the button's top right corner, and pulled 16
    // left and 10 down from it. The two calls use x -380 and 380 to keep the start button in the
    // middle.
    auto boost = [&](const std::string& name, const std::string& icon, const std::string& caption, float x,
                     ui::Button*& button, GameObject*& badge) {
        button = IconButton(home, name, "yellow", icon, caption, kBottom, {x, 150});
        auto& ad = Node("AdsIcon", button->gameObject(), {1, 1}, {-16, -10}, {96, 58});
        Picture(ad.gameObject(), Art("ui/badge_ad"));
        badge = &ad.gameObject();
    };
    boost("PreShieldButton", "shield_boost", "Shield", -380, panel->preShieldButton, panel->preShieldAdsIcon);
    boost("PreRocketButton", "rocket_boost", "Rocket", 380, panel->preRocketButton, panel->preRocketAdsIcon);

    // The mode switch is the mode pill under the title, with its swap badge at the right end.
    auto& swap = Node("SwapModeButton", home, kTop, {38, -386}, {380, 84});
    parts.swapModeButton = MakeButton(swap.gameObject());
    // Alpha 0 draws nothing but still gives the button a surface to tap, so the pill of the banner
    // below it shows through.
    Flat(swap.gameObject(), 0xffffff, 0, 0, true);
    auto& badge = Node("Badge", swap.gameObject(), {1, 0.5f}, {-36, 0}, {76, 76});
    auto* disc = Flat(badge.gameObject(), 0xffffff, 0.96f, 0);
    disc->SetSprite(ui::ShapeSprites::Circle(76));
    disc->type = ui::ImageType::Simple;
    auto& swapIcon = Node("Icon", badge.gameObject(), kCentre, {0, 0}, {52, 52});
    Picture(swapIcon.gameObject(), Art("ui/icon_random"));

    (void)def;
    return parts;
}

// The first-run tutorial. It is laid out from the screen's bottom, where the tower stands at any
// shape: the card under the cat, between the door columns, the hand on the tower. Its dim lets
// the tap through, so a first tap on Play both closes it and starts the run.
TutPanel* BuildTutorial(GameObject& parent) {
    auto& root = Stretched("TutPanel", parent);
    GameObject& object = root.gameObject();
    // The final false is what lets taps through the dim; with true it would catch the tap meant
    // for the Play button.
    Flat(object, 0x3a2433, 0.4f, 0, false);
    // The card spans 900 to 1070 above the bottom and the hand 590 to 850, which leaves 50 between
    // them. Both are anchored to the bottom, so the gap is the same on every screen height.
    auto& card = Node("Card", object, kBottom, {0, 985}, {620, 170});
    Flat(card.gameObject(), 0xffffff, 0.96f, 60);
    card.gameObject().AddComponent<PopOnEnable>();
    auto* text = Label(card.gameObject(), "Text", "Tap to jump when\nthe tofu slides under!", 44, kInk, kCentre, {0, 0},
                       {580, 150});
    text->bold = true;
    auto& hand = Node("Hand", object, kBottom, {60, 720}, {260, 260});
    auto* skeleton = hand.gameObject().AddComponent<SkeletonGraphic>();
    skeleton->SetSkeleton("skeletons/tut_hand");
    auto* panel = object.AddComponent<TutPanel>();
    panel->anim = skeleton;
    // Starts hidden. Build gives the panel to UIController together with the tutorialOnFirstRun
    // setting.
    object.SetActive(false);
    return panel;
}

// The score on every landing, the combo bonus, the start icon and the ad notice.
void BuildHud(GameObject& parent, const GameplayScene& scene, Interface& built) {
    // Without a controller there is no HUD at all, not even the pause button, and built.scoreText
    // is left unset; BuildFailPopup checks for that. With one, each part is still optional and is
    // skipped when its pointer is null.
    GameController* controller = scene.controller;
    if (!controller) return;
    auto& hud = Stretched("Hud", parent);
    // The label belongs to the scene's logic, so its object is moved under the HUD and drawn
    // there. A new object would leave the controller writing to a label nobody sees.
    if (TextLabel* score = controller->scoreText) {
        // High under the top bar: a cat lifted by the rocket flies below the digits.
        auto& rect = Adopt(score->gameObject(), hud.gameObject(), kTop, {0, -250}, {600, 200});
        built.scoreText = Headline(rect.gameObject(), score->text, 160, kPinkDeep);
        // Ties the logic's TextLabel to the text drawn on the same object. The text was created
        // with the label's current value, so it is right from the start.
        auto* view = rect.gameObject().AddComponent<TextLabelView>();
        view->source = score;
        view->label = built.scoreText;
        view->popOnChange = true;
    }
    if (Combo* combo = controller->comboFX) {
        auto& rect = Adopt(combo->gameObject(), hud.gameObject(), kTop, {0, -560}, {400, 140});
        // The bonus text becomes a child of the combo object, so it moves and hides with it.
        // ComboView is added outside this check and is there even when the combo has no text.
        if (combo->comboText) {
            Adopt(combo->comboText->gameObject(), rect.gameObject(), kCentre, {0, 0}, {400, 140});
            Headline(combo->comboText->gameObject(), combo->comboText->text, 96, kGoldDeep);
        }
        combo->gameObject().AddComponent<ComboView>()->combo = combo;
    }
    // "Perfect!" and the chain's count between the score and the bonus.
    auto* feedback = hud.gameObject().AddComponent<LandingFeedback>();
    // Fits between its neighbours: the score box ends at -350 and the bonus box begins at -490,
    // while the callout is centred at -392 with a height of 90. A taller callout or a lower score
    // would run into the bonus.
    auto& callout = Node("PerfectCallout", hud.gameObject(), kTop, {0, -392}, {620, 90});
    feedback->callout = &callout.gameObject();
    feedback->word = Headline(Node("Word", callout.gameObject(), kCentre, {-60, 0}, {400, 90}).gameObject(), "Perfect!",
                              64, kGoldDeep);
    feedback->count = Headline(Node("Count", callout.gameObject(), kCentre, {170, 0}, {200, 90}).gameObject(), "", 64,
                               kPinkDeep);
    // The callout starts hidden, which is why LandingFeedback sits on the HUD and just points at
    // it: on the callout itself it would be switched off along with it.
    callout.gameObject().SetActive(false);
    // The pause button at the top bar's right end, under the level pill.
    if (scene.pauseGame) {
        auto& pause = Node("PauseBtn", hud.gameObject(), kTopRight, {-86, -236}, {112, 112});
        auto* face = Flat(pause.gameObject(), 0xffffff, 0.95f, 0, true);
        face->SetSprite(ui::ShapeSprites::Circle(112));
        face->type = ui::ImageType::Simple;
        Picture(Node("Icon", pause.gameObject(), kCentre, {0, 0}, {64, 64}).gameObject(), Art("ui/icon_pause"));
        ui::Button* button = MakeButton(pause.gameObject());
        PauseGame* owner = scene.pauseGame;
        // The lambda holds a bare pointer, so the PauseGame object has to live as long as the
        // button can be clicked. The continue, close and resume buttons below depend on their
        // owners in the same way.
        button->onClick.AddListener([owner] { owner->HoldByPlayer(); });
        built.pauseButton = button;
        // Placed on the HUD and not on the button for the same reason as LandingFeedback: the
        // button starts inactive and needs something active to bring it back.
        auto* shown = hud.gameObject().AddComponent<RunPauseButton>();
        shown->button = &pause.gameObject();
        shown->pause = owner;
        pause.gameObject().SetActive(false);
    }
    if (GameObject* icon = controller->startIcon) {
        auto& rect = Adopt(*icon, hud.gameObject(), kCentre, {0, 300}, {420, 150});
        Flat(rect.gameObject(), 0xffffff, 0.92f, 75);
        Headline(Node("Text", rect.gameObject(), kCentre, {0, 0}, {400, 130}).gameObject(), "GO!", 96, kMintDeep);
    }
    // At y -760 with a height of 110 the notice begins at -705, below the bonus box that ends at
    // -630, so both can show at once.
    if (GameObject* warning = controller->warningAd) {
        auto& rect = Adopt(*warning, hud.gameObject(), kTop, {0, -760}, {640, 110});
        Flat(rect.gameObject(), 0xffffff, 0.95f, 55);
        auto& badge = Node("Badge", rect.gameObject(), kCentre, {-230, 0}, {96, 58});
        Picture(badge.gameObject(), Art("ui/badge_ad"));
        Label(rect.gameObject(), "Text", "A short ad is coming", 38, kInk, kCentre, {50, 0}, {480, 80})->bold = true;
    }
}

// The lose popup: a dimmed screen, a card with the score and best, the continue button inside its
// countdown ring, and the close button below.
void BuildFailPopup(GameObject& parent, FailPopup& popup, Interface& built) {
    // Moves the logic's own popup object under the given layer and dresses it. The title, the ring
    // and the two buttons are optional: a null pointer in the popup skips that part and leaves its
    // fields in the view and in built unset.
    GameObject& object = popup.gameObject();
    object.transform().SetParent(&parent.transform(), false);
    RectTransform::Of(object).Stretch();

    // Everything sits on the card: the ribbon, the score, the continue ring and the close button.
    auto& card = Node("Card", object, kCentre, {0, 40}, {860, 1180});
    Picture(card.gameObject(), Art("ui/panel", {88, 88, 88, 88}), true);
    card.gameObject().AddComponent<PopOnEnable>();
    // Two first-sibling calls set the depth. With existing children a and b the order becomes
    // card, a, b here and dim, card, a, b after the call for the backdrop. Swapped, the dim would
    // lie over the card.
    card.transform().SetAsFirstSibling();
    auto& dim = Backdrop(object, 0x3a2433, 0.55f);
    dim.transform().SetAsFirstSibling();
    GameObject& face = card.gameObject();

    auto& header = Node("Header", face, kTop, {0, -20}, {640, 150});
    Picture(header.gameObject(), Art("ui/panel_header", {80, 0, 80, 0}));
    Headline(Node("Text", header.gameObject(), kCentre, {0, 6}, {600, 120}).gameObject(), "Oops!", 80, kPinkDeep);

    Label(face, "ScoreWord", "SCORE", 40, kInkFaint, kTop, {0, -230}, {400, 60})->bold = true;
    auto* view = object.AddComponent<FailPopupView>();
    view->scoreTxt = Label(face, "Score", "0", 150, kInk, kTop, {0, -350}, {600, 170});
    view->scoreTxt->bold = true;
    view->bestTxt = Label(face, "Best", "", 44, kInkSoft, kTop, {0, -470}, {600, 70});
    // A new best: a pink ribbon instead of the best line, a burst behind the score.
    auto& newBest = Node("NewBest", face, kTop, {0, -470}, {380, 80});
    Flat(newBest.gameObject(), kClassicPill, 1, 40);
    Write(newBest.gameObject(), "New best!", 46, 0xffffff)->bold = true;
    // Shares the position {0, -470} with the best line, so it starts hidden; with both active the
    // texts would overlap.
    newBest.gameObject().SetActive(false);
    view->newBest = &newBest.gameObject();
    auto& burst = Node("NewBestBurst", face, kTop, {0, -350}, {10, 10});
    auto* sparks = burst.gameObject().AddComponent<ui::UIParticles>();
    sparks->burstCount = 70;
    sparks->speed = {500, 1200};
    sparks->spread = 360;
    sparks->startSize = {16, 30};
    // Unscaled time keeps the sparks flying even when the game's time scale is lowered or zero
    // behind the popup.
    sparks->useUnscaledTime = true;
    view->burst = sparks;
    // As the card's first child the burst is drawn after the card's own picture but before the
    // score, which sits at the same {0, -350}.
    burst.transform().SetAsFirstSibling();
    // The HUD is found as the parent of the score text, so this relies on BuildHud having run
    // first and having put the score directly under the HUD. With no score the view gets a null
    // HUD.
    Transform* hud = built.scoreText ? built.scoreText->transform().parent() : nullptr;
    view->hud = hud ? &hud->gameObject() : nullptr;

    // One point, measured from the card's bottom edge, shared by the title, the ring, its track
    // and the continue group. Keeping it in one constant holds the button in the centre of its
    // ring.
    const Vec2 ringAt{0, 400};
    if (popup.failTitle) {
        auto& rect = Adopt(*popup.failTitle, face, kBottom, ringAt, {700, 110});
        Write(rect.gameObject(), "Game over", 60, kInk)->bold = true;
        view->title = popup.failTitle;
    }
    if (popup.cdTimeImg) {
        GameObject& ringObject = popup.cdTimeImg->gameObject();
        auto& rect = Adopt(ringObject, face, kBottom, ringAt, {330, 330});
        auto& track = Node("Track", face, kBottom, ringAt, {330, 330});
        auto* trackImage = Picture(track.gameObject(), ui::ShapeSprites::RoundedFrame(165, 26));
        trackImage->color = Color::Hex(0xf3e4ea);
        trackImage->type = ui::ImageType::Simple;
        // The track must be drawn before the ring. If the ring has index 5 the new track has a
        // later one; moving it to 5 pushes the ring to 6, so the coloured arc stays on top.
        track.transform().SetSiblingIndex(rect.transform().GetSiblingIndex());
        auto* ring = Picture(rect.gameObject(), ui::ShapeSprites::RoundedFrame(165, 26));
        ring->type = ui::ImageType::Filled;
        ring->fillMethod = ui::FillMethod::Radial360;
        ring->fillOrigin = static_cast<int>(ui::Origin360::Top);
        // Filling runs counterclockwise from the top, so as the amount falls the gap opens
        // clockwise from twelve o'clock. At 0.75 the upper right quarter is empty and the track
        // shows there.
        ring->fillClockwise = false;
        ring->color = Color::Hex(0x7fd1a8);
        // Links the popup's logical fill value to the ring drawn on the same object, as
        // TextLabelView does for texts.
        auto* fill = ringObject.AddComponent<FillImageView>();
        fill->source = popup.cdTimeImg;
        fill->image = ring;
        view->ring = &ringObject;
        view->track = &track.gameObject();
    }
    if (popup.continueBtn) {
        // The group is read before the button is moved, since Adopt changes the button's parent.
        // It should be a wrapper made for the button and not the popup object itself, because it
        // is moved onto the card, which is the popup's child. A button without a parent goes
        // straight onto the card and view->continueGroup is not set.
        GameObject* group = popup.continueBtn->transform().parent() ? &popup.continueBtn->transform().parent()->gameObject() : nullptr;
        if (group) {
            Adopt(*group, face, kBottom, ringAt, {330, 330});
            Label(*group, "Question", "Keep going?", 44, kMintText, kTop, {0, 60}, {500, 60})->bold = true;
            view->continueGroup = group;
        }
        auto& rect = Adopt(*popup.continueBtn, group ? *group : face, kCentre, {0, 0}, {250, 250});
        // The 250 disc inside the 330 ring leaves 40 on each side; the ring's band takes 26 of
        // that, so 14 stay clear. Enlarging the disc beyond 278 would make it touch the countdown.
        auto* disc = Flat(rect.gameObject(), 0x8ddbb4, 1, 125, true);
        disc->SetSprite(ui::ShapeSprites::Circle(250));
        disc->type = ui::ImageType::Simple;
        built.continueButton = MakeButton(rect.gameObject());
        Headline(Node("Text", rect.gameObject(), kCentre, {0, 18}, {240, 80}).gameObject(), "Continue", 46, kMintDeep);
        auto& badge = Node("Badge", rect.gameObject(), kCentre, {0, -56}, {110, 66});
        Picture(badge.gameObject(), Art("ui/badge_ad"));
        FailPopup* owner = &popup;
        built.continueButton->onClick.AddListener([owner] { owner->OnBtnContinueClicked(); });
    }
    if (popup.closeBtn) {
        GameObject* group = popup.closeBtn->transform().parent() ? &popup.closeBtn->transform().parent()->gameObject() : nullptr;
        // The close group spans 50 to 170 above the card's bottom and the ring begins at 400 - 165
        // = 235, so the two do not meet.
        if (group) Adopt(*group, face, kBottom, {0, 110}, {480, 120});
        auto& rect = Adopt(*popup.closeBtn, group ? *group : face, kCentre, {0, 0}, {440, 116});
        Picture(rect.gameObject(), Art("ui/button_grey", {96, 0, 96, 0}), true);
        built.closeButton = MakeButton(rect.gameObject());
        Label(rect.gameObject(), "Text", "No, thanks", 44, kInkSoft, kCentre, {0, 4}, {400, 80})->bold = true;
        FailPopup* owner = &popup;
        built.closeButton->onClick.AddListener([owner] { owner->OnBtnCloseClicked(); });
    }
}

// The resume countdown: the screen dims, the number pops each second.
void BuildPauseGame(GameObject& parent, PauseGame& pause, Interface& built) {
    // Reparents the pause object and stretches it over the layer. Everything visible hangs on
    // pause.bg, so without it the function stops early and neither a countdown nor a Resume button
    // is made.
    GameObject& object = pause.gameObject();
    object.transform().SetParent(&parent.transform(), false);
    RectTransform::Of(object).Stretch();
    if (!pause.bg) return;
    pause.bg->transform().SetParent(&object.transform(), false);
    // The negative margins push the dim beyond the layer, which is kept inside the safe area, so
    // the strips above and below it are darkened too.
    RectTransform::Of(*pause.bg).Stretch(0, -kBleed, 0, -kBleed);
    // Here the last argument is true, unlike in the tutorial: the dim catches taps, so they do not
    // reach the interface beneath it during a hold.
    Flat(*pause.bg, 0x3a2433, 0.5f, 0, true);
    if (pause.txtCount) {
        // On its own card under the cat, clear of the score above and the banner below.
        auto& card = Node("CountCard", *pause.bg, kCentre, {0, -400}, {760, 440});
        Flat(card.gameObject(), kCream, 0.96f, 70);
        card.gameObject().AddComponent<PopOnEnable>();
        // The logic's count label moves onto the new card, so the card must exist first. The
        // label's own pointer in PauseGame stays valid.
        auto& rect = Adopt(pause.txtCount->gameObject(), card.gameObject(), kCentre, {0, 0}, {720, 400});
        built.countdownText = Write(rect.gameObject(), pause.txtCount->text, 56, kInk);
        built.countdownText->bold = true;
        built.countdownText->lineSpacing = 1.05f;
        auto* view = rect.gameObject().AddComponent<TextLabelView>();
        view->source = pause.txtCount;
        view->label = built.countdownText;
        view->popOnChange = true;
        view->popScale = 1.35f;
        // Shorter than the second between two numbers, so each pop has ended before the next one
        // starts.
        view->popDuration = 0.35f;
    }
    // While the player holds the game: Resume, which counts back in.
    auto& resume = Node("ResumeBtn", *pause.bg, kCentre, {0, -700}, {440, 150});
    // Its top edge is at -700 + 75 = -625 and the count card ends at -620, which leaves just 5
    // between them. A taller card needs this button moved down.
    Picture(resume.gameObject(), Art("ui/button_green", {96, 0, 96, 0}), true);
    ui::Button* resumeButton = MakeButton(resume.gameObject());
    Headline(Node("Text", resume.gameObject(), kCentre, {0, 6}, {400, 110}).gameObject(), "Resume", 64, kMintText);
    PauseGame* owner = &pause;
    resumeButton->onClick.AddListener([owner] { owner->ReleaseByPlayer(); });
    // PauseGame gets the object and built gets the button component. The object starts hidden, so
    // a countdown without a player's hold does not begin with Resume on screen.
    pause.resumeBtn = &resume.gameObject();
    built.resumeButton = resumeButton;
    resume.gameObject().SetActive(false);
}

// Nothing is created here: the result pairs a name with a function that makes a fresh coin under
// the parent it is given. Build stores it as the controller's goldTemplate.
Prefab FlyingCoin() {
    return {"FlyingCoin", [](GameObject* parent) {
                auto& rect = RectTransform::Create("FlyingCoin", parent);
                rect.SetSizeDelta({84, 84});
                Picture(rect.gameObject(), Art("ui/coin_flying"));
                return &rect.gameObject();
            }};
}

// The home decor behind the tower, in the world.
SpriteRenderer* Decor(const std::string& name, const std::string& art, Vec3 position, Vec2 size, int order) {
    // Made without a parent, as a world object outside the canvas. Position and size are therefore
    // in world units and the canvas scaling does not touch them.
    GameObject* object = GameObject::Create(name);
    object->transform().SetPosition(position);
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->sprite = SpriteCache::Shared().Get(art);
    renderer->size = size;
    renderer->sortingOrder = order;
    return renderer;
}

// Stores three looks of each decor piece in the home panel and then creates the four renderers
// with the default look. The panel must already exist, as its fields are filled here.
void BuildDecor(HomeScreenPanel& home, const InterfaceDef& def) {
    auto faces = [](const std::string& base, HomeScreenPanel::WorldSprite& plain, HomeScreenPanel::WorldSprite& spooky,
                    HomeScreenPanel::WorldSprite& festive) {
        // The names are put together from the piece and the look, so "table" loads
        // world/table_default, world/table_halloween and world/table_christmas. The case of the
        // base matters: the background uses "BG".
        plain = SpriteCache::Shared().Get("world/" + base + "_default");
        spooky = SpriteCache::Shared().Get("world/" + base + "_halloween");
        festive = SpriteCache::Shared().Get("world/" + base + "_christmas");
    };
    faces("BG", home.defaultBG, home.halloweenBG, home.christmasBG);
    faces("table", home.defaultTable, home.halloweenTable, home.christmasTable);
    faces("plate", home.normalPlate, home.halloweenPlate, home.christmasPlate);
    faces("towel", home.normalTowel, home.halloweenTowel, home.christmasTowel);
    float width = def.worldView.x;
    float height = def.worldView.y;
    // The base order belongs to the background; the table is one above it and the plate and towel
    // two above, so they lie on the table. Anything meant to stand in front of the decor needs a
    // higher order than base + 2.
    int order = static_cast<int>(def.decorDepth);
    home.BG = Decor("BG", "world/BG_default", {0, 0, 0}, def.decorCover, order);
    // The fractions scale the pieces with the view's width. For a view 5.4 wide and 12 high the
    // table is 5.4 * 200 / 540 = 2 high with its centre at -6 + 1 = -5, so its lower edge meets
    // the bottom of the view. The plate's centre is then at -6 + 1.56 = -4.44 and the plate is 2.6
    // by 0.6.
    float tableHeight = width * 200.f / 540.f;
    home.table = Decor("Table", "world/table_default", {0, -height / 2 + tableHeight / 2, 0},
                       {def.decorCover.x, tableHeight}, order + 1);
    home.plate = Decor("Plate", "world/plate_default", {0, -height / 2 + tableHeight * 0.78f, 0},
                       {width * 260.f / 540.f, width * 60.f / 540.f}, order + 2);
    home.towel = Decor("Towel", "world/towel_default", {-width * 0.33f, -height / 2 + tableHeight * 0.55f, 0},
                       {width * 200.f / 540.f, width * 140.f / 540.f}, order + 2);
}

// The short notice shown when a rewarded ad was asked for and none is ready.
void BuildNoAdsNotice(GameObject& canvas) {
    GameObject& notice = Notice(canvas, "NoAdsNotice", "No video available right now", {0, -420}, {760, 120});
    // The check gets an object of its own and just points at the notice, so hiding the notice does
    // not switch the check off.
    auto* check = GameObject::Create("NoAdsCheck")->AddComponent<NoAdsCheck>();
    check->text = &notice;
}

// What a door to a screen that is not in the game yet says.
GameObject* BuildComingSoonNotice(GameObject& canvas) {
    GameObject& notice = Notice(canvas, "ComingSoonNotice", "Coming soon!", {0, -260}, {560, 120});
    notice.AddComponent<PopOnEnable>();
    return &notice;
}

}  // namespace

Interface InterfaceBuilder::Build(const GameplayScene& scene, const InterfaceDef& def) {
    // Lives until the function returns and so spans the creation and wiring of everything below.
    // Keep it the first statement.
    BuildScope scope;
    Interface built;

    // Creates the event system just when the world has none; the true extends the search to
    // inactive objects, so a switched-off one is not doubled.
    if (!World::Current().FindObjectOfType<ui::EventSystem>(true))
        GameObject::Create("EventSystem")->AddComponent<ui::EventSystem>();

    auto& canvasRect = RectTransform::Create("Canvas", nullptr);
    GameObject& canvasObject = canvasRect.gameObject();
    built.canvas = canvasObject.AddComponent<ui::Canvas>();
    built.canvas->sortingOrder = 0;
    auto* scaler = canvasObject.AddComponent<ui::CanvasScaler>();
    scaler->referenceResolution = def.referenceResolution;
    // 0 scales by width alone: with a reference 1080 wide, a screen of 540 pixels gives a scale of
    // 0.5 whatever its height. Taller screens gain free space, which is why the widgets are
    // anchored to the top, bottom or centre and not placed by absolute height.
    scaler->matchWidthOrHeight = 0;

    auto& safe = Stretched("SafeArea", canvasObject);
    safe.gameObject().AddComponent<SafeArea>();
    GameObject& root = safe.gameObject();

    BuildHud(root, scene, built);
    built.topbar = BuildTopbar(root);
    HomeParts home = BuildHome(root, def);
    built.home = home.home;
    built.swapModeButton = home.swapModeButton;
    BuildDecor(*home.home, def);
    // Goes on the canvas and not in the safe area, so its dim reaches the screen's edges. Made
    // after the home screen and before the popups, it lies between them.
    built.tutorial = BuildTutorial(canvasObject);
    // Popups and notices keep inside the safe area too, over everything above.
    auto& popups = Stretched("PopupSafeArea", canvasObject);
    popups.gameObject().AddComponent<SafeArea>();
    GameObject& layer = popups.gameObject();
    if (scene.failPopup) BuildFailPopup(layer, *scene.failPopup, built);
    if (scene.pauseGame) BuildPauseGame(layer, *scene.pauseGame, built);

    GameObject* controllerObject = GameObject::Create("UIController");
    // Most of the wiring happens before the screens are built, because they receive this
    // controller through the context. The transition cover follows at the end, since it has to be
    // created last to lie on top.
    auto* controller = controllerObject->AddComponent<UIController>();
    built.controller = controller;
    controller->canvasScaler = scaler;
    controller->topbarPanel = built.topbar;
    controller->homeScreenPanel = built.home;
    controller->tutPanel = built.tutorial;
    controller->failPopup = scene.failPopup;
    controller->goldTemplate = FlyingCoin();
    controller->classicBanner = home.classicBanner;
    controller->gravityBanner = home.gravityBanner;
    controller->swapModeButton = home.swapModeButton;
    // The start icon and the ad notice belong to the gameplay controller, which may be absent; the
    // interface controller then gets null for both.
    controller->startIcon = scene.controller ? scene.controller->startIcon : nullptr;
    controller->warningAd = scene.controller ? scene.controller->warningAd : nullptr;
    controller->tutorialOnFirstRun = def.tutorialOnFirstRun;

    // The screens, then the gift popups over them, the notices and the transition cover on top.
    ScreenContext context{canvasObject, root, *controller};
    Screens::BuildAll(context);
    RewardPanelBuilder::Build(context);
    UnlockItemPopupBuilder::Build(context);
    WinScreen::Build(context);
    BuildNoAdsNotice(layer);
    built.home->comingSoonNotice = BuildComingSoonNotice(layer);

    auto& cover = Stretched("TransitionScreen", canvasObject);
    Flat(cover.gameObject(), 0xffe3ec, 1, 0);
    // With raycasts off the cover does not hold back taps, even while it fills the screen. It
    // starts inactive, so the first frame shows the game.
    cover.gameObject().AddComponent<ui::CanvasGroup>()->blocksRaycasts = false;
    cover.gameObject().SetActive(false);

    controller->transitionScreen = &cover.gameObject();
    return built;
}
