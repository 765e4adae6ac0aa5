// The share popup: the best score and nickname on a card with the share button, and the brag
// card itself, a full-screen picture shown only while it is captured.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/render/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/DataManager.h"
#include "screens/ScreenBuilders.h"
#include "screens/ScreenContext.h"
#include "screens/share/SharePopup.h"
#include "ui/PopOnEnable.h"
#include "ui/UIController.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Label.h"
#include "ui/kit/Node.h"
#include "ui/kit/Palette.h"
#include "ui/kit/Picture.h"
#include "ui/kit/PopupCard.h"

using namespace engine;
using namespace kit;

namespace {

// The soft sky gradients of the round, one picked at random for each card.
std::vector<ui::SpritePtr> CardBackgrounds() {
    std::vector<ui::SpritePtr> backgrounds;
    for (const char* name : {"world/tiles/bg_normal_1", "world/tiles/bg_normal_2", "world/tiles/bg_normal_3",
                             "world/tiles/bg_christmas_1", "world/tiles/bg_halloween_2"}) {
        // Each name becomes one loaded sprite; the popup receives the whole list through bgs, so a
        // further background needs no more than another name here.
        backgrounds.push_back(Art(name));
    }
    return backgrounds;
}

// The skin is read from the player data when the card is built, so a later change of PLAYER_SKIN
// does not reach this skeleton through here.
SkeletonGraphic* Cat(GameObject& parent, const std::string& name, Vec2 position, Vec2 size) {
    auto& rect = Node(name, parent, kCentre, position, size);
    auto* cat = rect.gameObject().AddComponent<SkeletonGraphic>();
    cat->SetSkeleton("skeletons/cat");
    cat->SetSkin(DataManager::Instance().playerData.PLAYER_SKIN);
    cat->SetAnimation("main", true);
    cat->unscaledTime = true;
    return cat;
}

// The picture that is shared: sky, the cat on a little tower, the score and the name.
void BuildCard(GameObject& object, SharePopup& popup) {
    auto& card = Stretched("ShareCard", object);
    GameObject& face = card.gameObject();
    // Background has to stay a direct child of ShareCard, because the popup treats the parent of
    // bgShare as the card. A wrapper between the two would make it work on the wrong object.
    auto& background = Stretched("Background", face);
    popup.bgShare = Picture(background.gameObject(), nullptr, true);
    popup.bgs = CardBackgrounds();

    Headline(Node("Title", face, kTop, {0, -250}, {1000, 160}).gameObject(), "Tofu Hop", 130, kPinkDeep);
    Glow(face, "Glow", {0, 220}, 800, kGlow, 0.8f);
    // Two blocks of the equipped tofu under the cat, the lower one drawn first.
    const std::string& tofu = DataManager::Instance().playerData.TOFU_SKIN;
    // Block 0 lands at (-14, -130) and block 1 at (12, 46). The step of 176 is less than the
    // height of 210, so the boxes overlap by 34 and the tower shows no gap.
    for (int i = 0; i < 2; ++i) {
        auto& block = Node("Tofu" + std::to_string(i), face, kCentre, {i == 0 ? -14.f : 12.f, -130.f + 176 * i},
                           {440, 210});
        auto* skeleton = block.gameObject().AddComponent<SkeletonGraphic>();
        skeleton->SetSkeleton("skeletons/tofu");
        skeleton->SetSkin(tofu);
        skeleton->SetAnimation("idle", true);
        skeleton->unscaledTime = true;
    }
    // Created after the blocks so that the cat is drawn in front of the upper one.
    popup.skeAvatar = Cat(face, "Avatar", {0, 300}, {440, 440});

    auto& plate = Node("ScorePlate", face, kBottom, {0, 470}, {820, 300});
    Flat(plate.gameObject(), 0xffffff, 0.92f, 60);
    popup.txtHighScoreShare = Label(plate.gameObject(), "HighScore", "High Score:\r\n0", 84, kInk, kCentre, {0, 30},
                                    {780, 220});
    popup.txtHighScoreShare->bold = true;
    popup.txtHighScoreShare->lineSpacing = 1.1f;
    popup.txtNicknameShare = Label(plate.gameObject(), "Nickname", "", 52, kInkSoft, kBottom, {0, 50}, {780, 70});
    Headline(Node("Dare", face, kBottom, {0, 245}, {1000, 110}).gameObject(), "Can you beat me?", 76, kLilacDeep);
    // The finished card starts inactive, otherwise it would cover the popup as soon as that
    // opened.
    face.SetActive(false);
}

}  // namespace

void ShareScreen::Build(ScreenContext& context) {
    // Stretched over the canvas and not the safe area, so that the card below can fill the whole
    // frame.
    auto& root = Stretched("SharePopup", context.canvas);
    GameObject& object = root.gameObject();
    auto& card = PopupCard(object, {0, 40}, {860, 1040});
    card.gameObject().AddComponent<PopOnEnable>();
    GameObject& face = card.gameObject();
    Ribbon(face, "Share");

    // The component sits on the full-screen root while PopOnEnable sits on the inner card, so the
    // pop is not tied to ShareCard.
    auto* popup = object.AddComponent<SharePopup>();
    Glow(face, "Glow", {0, 170}, 460, kGlow, 0.9f);
    auto& avatarRect = Node("Avatar", face, kCentre, {0, 190}, {300, 300});
    popup->avatar = Picture(avatarRect.gameObject(), nullptr);
    // The sprite is put in later; whatever its proportions, it is fitted into the 300 by 300 box
    // without being stretched.
    popup->avatar->preserveAspect = true;
    popup->txtNickname = Label(face, "Nickname", "", 56, kInk, kCentre, {0, 0}, {760, 80});
    popup->txtNickname->bold = true;
    Label(face, "BestLabel", "Best score", 40, kInkSoft, kCentre, {0, -90}, {760, 60});
    popup->txtHighScore = Headline(Node("HighScore", face, kCentre, {0, -180}, {760, 140}).gameObject(), "0", 120,
                                   kGoldDeep);
    popup->btnShare = PillButton(face, "ShareBtn", "Share", PillColour::Green, kBottom, {0, 150}, {520, 160});
    auto& close = Node("CloseBtn", face, kTopRight, {-40, -40}, {110, 110});
    Picture(close.gameObject(), Art("ui/close"), true);
    popup->btnClose = MakeButton(close.gameObject());

    // Comes last among the children of the root, so the active card lies over the popup's own
    // panel.
    BuildCard(object, *popup);
    object.SetActive(false);
    // SharePresser finds the popup through this pointer and casts it back to SharePopup, so
    // nothing of another type may be stored here.
    context.controller.sharePopup = popup;
}
