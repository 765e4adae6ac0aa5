// The profile popup: the equipped cat in a round frame, the nickname field with its hint, OK.
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShapeSprites.h"
#include "engine/ui/Text.h"
#include "screens/ScreenBuilders.h"
#include "screens/ScreenContext.h"
#include "screens/profile/ProfilePopup.h"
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

// Builds the text field inside the popup card and returns it, so that Build can hand it to
// ProfilePopup. The field lives on the box itself; the frame, the typed text and the placeholder
// are children of that box.
ui::InputField* NicknameField(GameObject& face) {
    auto& box = Node("InputNickname", face, kCentre, {0, -120}, {700, 130});
    Flat(box.gameObject(), 0xffffff, 1, 40, true);
    auto* frame = Picture(Node("Frame", box.gameObject(), kCentre, {0, 0}, {700, 130}).gameObject(),
                          ui::ShapeSprites::RoundedFrame(40, 6));
    frame->color = Color::Hex(kPinkPale);
    // Slicing keeps the rounded corners at their own size while the rest of the frame stretches to
    // the wide box.
    frame->type = ui::ImageType::Sliced;
    auto* field = box.gameObject().AddComponent<ui::InputField>();
    field->characterLimit = 40;  // room to see "too long"; OK takes 18
    field->caretColor = Color::Hex(kPinkDeep);
    auto& textRect = Stretched("Text", box.gameObject());
    textRect.Stretch(36, 0, 36, 0);
    ui::Text* text = Write(textRect.gameObject(), "", 50, kInk);
    auto& hintRect = Stretched("Placeholder", box.gameObject());
    ui::Text* placeholder = Write(hintRect.gameObject(), "Your nickname", 50, kInkFaint);
    // The field can show typed text and the placeholder only through these two components, so both
    // must exist before they are handed over.
    field->SetTextComponent(text);
    field->SetPlaceholder(placeholder);
    return field;
}

}  // namespace

// Assembles the popup under the canvas, fills the scene pointers of ProfilePopup and leaves the
// result hidden, with the controller pointing at it. ProfilePopup::Awake tests its buttons and
// field once, so they must be set before it runs; one assigned later would get no listener.
void ProfileScreen::Build(ScreenContext& context) {
    auto& root = Stretched("ProfilePopup", context.canvas);
    GameObject& object = root.gameObject();
    auto& card = PopupCard(object, {0, 80}, {860, 1000});
    card.gameObject().AddComponent<PopOnEnable>();
    GameObject& face = card.gameObject();
    Ribbon(face, "Profile");

    auto* popup = object.AddComponent<ProfilePopup>();
    auto& portrait = Node("Portrait", face, kCentre, {0, 180}, {320, 320});
    Disc(portrait.gameObject(), 0xfff1f5, 1, 320);
    // The radius of 160 is half the portrait's 320, which bends the frame into a full ring.
    auto* ring = Picture(Node("Ring", portrait.gameObject(), kCentre, {0, 0}, {320, 320}).gameObject(),
                         ui::ShapeSprites::RoundedFrame(160, 12));
    ring->color = Color::Hex(kPinkPale);
    // Starts without a picture; ProfilePopup::Show sets the equipped cat each time it opens, so a
    // change of skin is picked up.
    popup->avatar = Picture(Node("Avatar", portrait.gameObject(), kCentre, {0, -6}, {250, 250}).gameObject(), nullptr);
    popup->avatar->preserveAspect = true;

    Label(face, "Caption", "Your nickname", 40, kInkSoft, kCentre, {0, -20}, {700, 60});
    popup->inputNickname = NicknameField(face);
    popup->hint = Label(face, "Hint", "3 to 18 characters", 32, kInkFaint, kCentre, {0, -215}, {700, 50});
    popup->btnOk = PillButton(face, "BtnOk", "OK", PillColour::Green, kBottom, {0, 130}, {440, 150});
    // The group sits on the button's own object, so fading it dims the pill and its label
    // together.
    popup->okLook = popup->btnOk->gameObject().AddComponent<ui::CanvasGroup>();
    auto& close = Node("BtnClose", face, kTopRight, {-40, -40}, {110, 110});
    Picture(close.gameObject(), Art("ui/close"), true);
    popup->btnClose = MakeButton(close.gameObject());
    object.SetActive(false);
    context.controller.profilePopup = popup;
}
