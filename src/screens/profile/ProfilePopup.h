#pragma once
#include <string>

#include "ui/BasePanel.h"

namespace engine::ui {
class Button;
class CanvasGroup;
class Text;
class Image;
class InputField;
}  // namespace engine::ui

// The player's avatar (the equipped cat) and nickname. OK takes a nickname of 3 to 18 characters
// (16-bit text units), stores it and saves at once; closing without OK keeps the old one.
class ProfilePopup : public BasePanel {
public:
    engine::ui::Image* avatar = nullptr;               // scene
    engine::ui::InputField* inputNickname = nullptr;   // scene
    engine::ui::Button* btnClose = nullptr;            // scene
    engine::ui::Button* btnOk = nullptr;               // scene
    engine::ui::Text* hint = nullptr;                  // scene: "3 to 18 characters"; optional
    engine::ui::CanvasGroup* okLook = nullptr;         // scene: fades OK while it cannot be pressed; optional

    static constexpr int kMinLength = 3;
    static constexpr int kMaxLength = 18;

    void Awake() override;
    void Show() override;
    void OnNicknameChanged(const std::string& nickname);
    void OnConfirmChangeNickname();

    // From 3 to 18 units long.
    static bool IsAcceptable(const std::string& nickname);

private:
    void Close();
};
