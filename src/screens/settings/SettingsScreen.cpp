// The settings popup: music, sound effects and vibration, each a row with its icon, its name and
// an on/off switch.
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/ScreenBuilders.h"
#include "screens/ScreenContext.h"
#include "screens/settings/SettingPopup.h"
#include "ui/PopOnEnable.h"
#include "ui/ToggleBtn.h"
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

// The frame is laid out in its own units and drawn this much larger on the canvas.
constexpr float kFrameScale = 1.25f;

// Makes one row and returns its switch for the caller to wire. The name only labels nodes
// (MusicRow, ToggleMusic), icon completes the art path, and text is what the player reads. Sizes
// are in the frame's units, so the 600-wide row covers 600 x 1.25 = 750 on the canvas.
ToggleBtn* SwitchRow(GameObject& frame, const std::string& name, const std::string& icon, const std::string& text,
                     float y, unsigned tint) {
    auto& row = Node(name + "Row", frame, kTop, {0, y}, {600, 130});
    Flat(row.gameObject(), 0xffffff, 0.85f, 44);
    auto& badge = Node("Icon", row.gameObject(), kLeft, {70, 0}, {96, 96});
    Disc(badge.gameObject(), tint, 1, 96);
    Picture(Node("Glyph", badge.gameObject(), kCentre, {0, 2}, {64, 64}).gameObject(), Art("ui/icon_" + icon))
        ->preserveAspect = true;
    ui::Text* label = Label(row.gameObject(), "Name", text, 40, kInk, kLeft, {280, 0}, {260, 60});
    label->bold = true;
    label->alignment = ui::TextAnchor::MiddleLeft;

    auto& knob = Node("Toggle" + name, row.gameObject(), kRight, {-90, 0}, {150, 80});
    // An alpha of 0.001 can't be seen, yet it gives the button a graphic to be pressed on across
    // the full 150 x 80 area, whatever the shape of the switch pictures.
    Flat(knob.gameObject(), 0xffffff, 0.001f, 0, true);  // the switch's whole face takes the press
    MakeButton(knob.gameObject());
    auto* toggle = knob.gameObject().AddComponent<ToggleBtn>();
    // The on and off pictures both fill the knob's area, one exactly over the other; they are
    // handed to the toggle as separate groups, one for each state.
    auto& on = Stretched("On", knob.gameObject());
    Picture(on.gameObject(), Art("ui/toggle_on"))->preserveAspect = true;
    auto& off = Stretched("Off", knob.gameObject());
    Picture(off.gameObject(), Art("ui/toggle_off"))->preserveAspect = true;
    toggle->ons = {&on.gameObject()};
    toggle->offs = {&off.gameObject()};
    return toggle;
}

}  // namespace

// Builds the popup's tree, fills the SettingPopup's pointers and registers it with the controller.
// The component goes on the root while the card is a child, so hiding the root takes the dim away
// as well.
void SettingsScreen::Build(ScreenContext& context) {
    auto& root = Stretched("SettingPopup", context.canvas);
    GameObject& object = root.gameObject();
    auto& dim = Stretched("Dim", object);
    Flat(dim.gameObject(), kDim, 0.55f, 0, true);
    // SettingPopup::Show sets this same 719 x 780 size each time it opens, so a new size has to be
    // changed in both places.
    auto& frame = Node("Popup", object, kCentre, {0, 40}, {719, 780});
    // On the canvas the frame measures 719 x 1.25 = 898.75 by 780 x 1.25 = 975; everything placed
    // inside it grows by the same factor.
    frame.transform().SetLocalScale({kFrameScale, kFrameScale, 1});
    frame.gameObject().AddComponent<PopOnEnable>();
    Picture(frame.gameObject(), Art("ui/panel", {88, 88, 88, 88}), true);
    GameObject& face = frame.gameObject();
    Ribbon(face, "Settings", 480);

    auto* popup = object.AddComponent<SettingPopup>();
    popup->popup = &frame;
    // Rows are placed from the frame's top edge in steps of 160. As each is 130 high, 30 units
    // stay free between neighbours; a fourth row would also have to clear the note at the bottom.
    popup->toggleBgm = SwitchRow(face, "Music", "music", "Music", -220, kLilacPale);
    popup->toggleSfx = SwitchRow(face, "Sound", "sound", "Sound", -380, kPink);
    popup->toggleVib = SwitchRow(face, "Vibration", "vibrate", "Vibration", -540, kMint);
    Label(face, "Note", "Changes take effect at once", 30, kInkSoft, kBottom, {0, 70}, {600, 44});
    auto& close = Node("CloseBtn", face, kTopRight, {-30, -30}, {96, 96});
    Picture(close.gameObject(), Art("ui/close"), true);
    popup->closeBtn = MakeButton(close.gameObject());
    // Switched off once everything is wired, so the popup stays out of sight until it is shown.
    object.SetActive(false);
    context.controller.settingPopup = popup;
}
