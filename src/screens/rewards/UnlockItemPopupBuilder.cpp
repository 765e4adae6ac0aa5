/*
 * Assembles the gift-opening popup on the canvas and hands its parts to an UnlockItemPopup. The
 * box, the icon group and the particles are siblings under one root, so the popup can swap the box
 * for the icon group while the particles carry on. Creation order sets the stacking inside the
 * icon group: rays, disc with ring, icon, then name plate. Both the icon group and the root end up
 * inactive, and the controller receives the popup.
 */
#include "screens/rewards/UnlockItemPopupBuilder.h"

#include "engine/GameObject.h"
#include "engine/render/skeleton/SkeletonGraphic.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShapeSprites.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIParticles.h"
#include "screens/ScreenContext.h"
#include "ui/UIController.h"
#include "screens/rewards/UnlockItemPopup.h"
#include "ui/kit/Label.h"
#include "ui/kit/Node.h"
#include "ui/kit/Palette.h"
#include "ui/kit/Picture.h"

using namespace engine;
using namespace kit;

void UnlockItemPopupBuilder::Build(ScreenContext& context) {
    auto& root = Stretched("UnlockItemPopup", context.canvas);
    GameObject& object = root.gameObject();
    auto& dim = Stretched("Dim", object);
    Flat(dim.gameObject(), kDim, 0.72f, 0, true);
    Glow(object, "Glow", {0, 120}, 860, kGlow, 0.35f);
    Headline(Node("Title", object, kCentre, {0, 640}, {900, 140}).gameObject(), "New skin!", 110, kPinkDeep);

    auto& box = Node("GiftBox", object, kCentre, {0, 60}, {520, 520});
    auto* giftBox = box.gameObject().AddComponent<SkeletonGraphic>();
    giftBox->SetSkeleton("skeletons/gift_box");
    // Loops only until the popup plays "open" once on the same skeleton.
    giftBox->SetAnimation("idle", true);

    auto& icon = Node("IconGo", object, kCentre, {0, 120}, {760, 900});
    GameObject& iconGo = icon.gameObject();
    // The group has a canvas of its own so that the popup can raise its sorting order at the
    // reveal without touching the box or the dim.
    auto* iconCanvas = iconGo.AddComponent<ui::Canvas>();
    auto& rays = Node("Rays", iconGo, kCentre, {0, 60}, {820, 820});
    auto* burst = rays.gameObject().AddComponent<SkeletonGraphic>();
    // No animation is chosen here; the popup starts the looping "burst" when the icon appears.
    burst->SetSkeleton("skeletons/unlock_burst");
    auto& disc = Node("Disc", iconGo, kCentre, {0, 60}, {500, 500});
    Disc(disc.gameObject(), 0xffffff, 1, 500);
    auto* ring = Picture(Node("Ring", disc.gameObject(), kCentre, {0, 0}, {500, 500}).gameObject(),
                         ui::ShapeSprites::RoundedFrame(250, 16));
    ring->color = Color::Hex(kPinkPale);
    // This size is provisional: the popup sets the sprite and then switches the image to the
    // sprite's native size.
    ui::Image* itemIcon = Picture(Node("ItemIcon", iconGo, kCentre, {0, 60}, {400, 400}).gameObject(), nullptr);
    itemIcon->preserveAspect = true;
    auto& plate = Node("NamePlate", iconGo, kCentre, {0, -330}, {700, 130});
    Flat(plate.gameObject(), 0xffffff, 0.95f, 65);
    ui::Text* name = Write(plate.gameObject(), "", 60, kInk);
    name->bold = true;

    // Centred on the same point as the box, {0, 60}, so the burst comes out of it.
    auto& sparks = Node("VfxOpenGift", object, kCentre, {0, 60}, {10, 10});
    auto* vfx = sparks.gameObject().AddComponent<ui::UIParticles>();
    vfx->burstCount = 90;
    vfx->speed = {700, 1500};
    vfx->spread = 160;
    vfx->startSize = {18, 32};
    // Particles run on game time like the popup's waits, so the shower and the reveal keep step
    // when time is slowed or paused.
    vfx->useUnscaledTime = false;

    auto* popup = object.AddComponent<UnlockItemPopup>();
    popup->appear = PanelAppear::Fade;
    popup->itemIcon = itemIcon;
    popup->nameItemTxt = name;
    popup->vfxOpenGift = vfx;
    popup->giftBox = giftBox;
    popup->revealBurst = burst;
    popup->iconGo = &iconGo;
    popup->iconCanvas = iconCanvas;
    iconGo.SetActive(false);
    object.SetActive(false);
    context.controller.unlockItemPopup = popup;
}
