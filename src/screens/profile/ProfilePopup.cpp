/*
 * Lets the player edit the stored nickname. Show copies it from the player record into the field,
 * each edit passes through OnNicknameChanged to enable or disable OK, and confirming writes it
 * back and saves. The record is untouched until then, so closing needs no undo.
 */
#include "screens/profile/ProfilePopup.h"

#include "engine/GameObject.h"
#include "engine/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Utf8.h"
#include "progress/DataManager.h"
#include "ui/kit/Palette.h"
#include "round/RoundLinks.h"
#include "round/SoundController.h"
#include "ui/Ultils.h"

using namespace engine;

bool ProfilePopup::IsAcceptable(const std::string& nickname) {
    // Counted in UTF-16 units, so an emoji outside the basic plane counts as two: a pair of them
    // makes 4 and passes, while two plain letters make 2 and fail.
    std::size_t length = ui::Utf16Length(nickname);
    return length >= kMinLength && length <= kMaxLength;
}

void ProfilePopup::Awake() {
    if (btnClose) btnClose->onClick.AddListener([this] { Close(); });
    if (btnOk) btnOk->onClick.AddListener([this] {
        Ultils::PlayTap();
        OnConfirmChangeNickname();
    });
    if (!inputNickname) return;
    inputNickname->onValueChanged.AddListener([this](const std::string& text) { OnNicknameChanged(text); });
    // Return confirms when OK could be pressed; Escape drops the edit and closes.
    inputNickname->onSubmit.AddListener([this](const std::string&) {
        if (btnOk && btnOk->interactable) {
            Ultils::PlayTap();
            OnConfirmChangeNickname();
        }
    });
    inputNickname->onCancel.AddListener([this](const std::string&) { Close(); });
}

void ProfilePopup::Show() {
    BasePanel::Show();
    const PlayerData& record = DataManager::Instance().playerData;
    if (inputNickname) {
        // Setting the text this way does not call the listener, so OnNicknameChanged is called by
        // hand; otherwise OK and the hint would keep the look of the last edit.
        inputNickname->SetTextWithoutNotify(record.nickname);
        OnNicknameChanged(inputNickname->text());
    }
    if (avatar && DataManager::Instance().GetCurrentSkin()) {
        avatar->SetSprite(Ultils::GetSprite("IconShop/" + record.PLAYER_SKIN));
    }
}

void ProfilePopup::OnNicknameChanged(const std::string& nickname) {
    bool acceptable = IsAcceptable(nickname);
    if (btnOk) btnOk->interactable = acceptable;
    if (okLook) okLook->alpha = acceptable ? 1.f : 0.45f;
    // The hint turns pink once something is typed that OK cannot take.
    if (hint) hint->color = Color::Hex(acceptable || nickname.empty() ? kit::kInkFaint : kit::kWarningText);
}

void ProfilePopup::OnConfirmChangeNickname() {
    // Checked again here because the method is public and can be called without going through the
    // OK button.
    if (!inputNickname || !IsAcceptable(inputNickname->text())) return;
    DataManager& data = DataManager::Instance();
    data.playerData.nickname = inputNickname->text();
    data.Save();
    Trace::Emit("nickname", {{"length", static_cast<int>(ui::Utf16Length(data.playerData.nickname))}});
    Hide();
}

void ProfilePopup::Close() {
    Ultils::PlayTap();
    Hide();
}
