/*
 * Shows the player's score, name and skin, and shares them as a picture. Show fills both the
 * visible texts and a hidden card; Share reveals the card, then a sequence waits for the end of
 * the frame, writes the frame to a PNG and passes its path to the platform's share sheet. The
 * share button is off from the press until the next Show. A failed capture and the sheet's answer
 * both end in Hide.
 */
#include "screens/share/SharePopup.h"

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/render/skeleton/SkeletonGraphic.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/AnalyticsService.h"
#include "platform/Settings.h"
#include "platform/ShareSheet.h"
#include "progress/DataManager.h"
#include "round/RoundLinks.h"
#include "round/SoundController.h"
#include "ui/Ultils.h"

using namespace engine;

void SharePopup::Awake() {
    if (btnClose) btnClose->onClick.AddListener([this] { OnClose(); });
    if (btnShare) btnShare->onClick.AddListener([this] {
        RoundLinks::Current().PlayOneShot(SoundController::BTN_TAP);
        Share();
    });
}

// The card has no pointer of its own: it is the parent of the background image. The result is null
// when the background is unset or has no parent, so callers check it.
GameObject* SharePopup::Card() const {
    if (!bgShare) return nullptr;
    Transform* parent = bgShare->transform().parent();
    return parent ? &parent->gameObject() : nullptr;
}

void SharePopup::Show() {
    BasePanel::Show();
    const PlayerData& record = DataManager::Instance().playerData;
    if (txtHighScore) txtHighScore->SetText(std::to_string(record.highScore));
    if (txtHighScoreShare) txtHighScoreShare->SetText(fmt::format("High Score:\r\n{0}", record.highScore));
    if (txtNickname) txtNickname->SetText(record.nickname);
    if (txtNicknameShare) txtNicknameShare->SetText(record.nickname);
    if (skeAvatar) skeAvatar->SetSkin(record.PLAYER_SKIN);
    if (avatar && DataManager::Instance().GetCurrentSkin()) avatar->SetSprite(Ultils::GetSprite("IconShop/" + record.PLAYER_SKIN));
    // The empty check comes first because there would be no valid index to draw; in that case the
    // background keeps its present sprite.
    if (bgShare && !bgs.empty()) bgShare->SetSprite(bgs[Random::Range(0, static_cast<int>(bgs.size()))]);
    // Hides a card left visible by an earlier share; the next line undoes the lock that the same
    // share put on the button.
    if (GameObject* card = Card()) card->SetActive(false);
    if (btnShare) btnShare->interactable = true;
}

void SharePopup::OnClose() {
    RoundLinks::Current().PlayOneShot(SoundController::BTN_TAP);
    Hide();
}

// The card must be active before the capture sequence starts, since the picture is taken from the
// frame itself. The event is logged without waiting for the outcome, so it counts presses, not
// completed shares.
void SharePopup::Share() {
    if (GameObject* card = Card()) card->SetActive(true);
    TakeScreenShotAndShare(kShareText, platform::Settings::Shared().StoreLink());
    platform::AnalyticsService::Installed().LogEvent("player_share", {});
}

void SharePopup::TakeScreenShotAndShare(const std::string& text, const std::string& url) {
    // One capture at a time: a second press while the card is being taken waits for the answer.
    if (btnShare) btnShare->interactable = false;
    StartSequence(CaptureAndShare(text, url));
}

// Falls back to a "cache" folder in the data directory when no folder is set. The file name is
// constant, so captures don't pile up.
std::filesystem::path SharePopup::SharedImagePath() const {
    std::filesystem::path folder = cacheFolder.empty() ? Preferences::DataDirectory() / "cache" : cacheFolder;
    return folder / kImageName;
}

// Returns true only when the PNG was saved. The error_code overload reports a folder problem
// without throwing, and a folder that already exists is no error.
bool SharePopup::WriteCapture(const std::filesystem::path& path) const {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        Log::Warning(fmt::format("share: no cache folder {}: {}", path.parent_path().string(), error.message()));
        return false;
    }
    Graphics* graphics = Graphics::Current();
    RgbaImage frame;
    // Checked before drawing, because a renderer that doesn't rasterize has no pixels to read
    // back.
    if (!graphics || !graphics->renderer().rasterizes()) {
        Log::Warning("share: nothing is drawn in this run, so there is no card to capture");
        return false;
    }
    // The frame as it stands now, card included, drawn once more for the capture.
    graphics->Draw(World::Current());
    if (!Screen::Capture(graphics->renderer(), frame)) {
        Log::Warning("share: the frame could not be read");
        return false;
    }
    return Screen::SavePng(frame, path.string());  // RGB, no alpha; replaces an earlier card
}

// Both strings are taken by value: the sequence resumes after the caller has returned, when
// references to its temporaries would no longer be valid.
Sequence SharePopup::CaptureAndShare(std::string text, std::string url) {
    // The card was activated during this frame, so the capture waits until the frame's work is
    // done.
    co_await Wait::EndOfFrame();
    std::filesystem::path path = SharedImagePath();
    if (!WriteCapture(path)) {
        // Logged and traced in the same form as the sheet's own answer, with an empty target, so a
        // failed capture also leaves a "share" result.
        Log::Info("Share result: NotShared, selected app: ");
        Trace::Emit("share", {{"result", "NotShared"}, {"target", ""}});
        Hide();
        co_return;
    }
    Trace::Emit("share_capture", {{"path", path.string()}});
    // The sheet may answer after the popup has been destroyed. The callback therefore holds a Ref
    // instead of this: the result is logged and traced either way, and only Hide needs the popup
    // to exist.
    Ref<SharePopup> self(this);
    platform::ShareSheet::Installed().Share(
        {path.string(), "Subject goes here", text, url}, [self](platform::ShareResult result, const std::string& target) {
            Log::Info(fmt::format("Share result: {}, selected app: {}", platform::ToText(result), target));
            Trace::Emit("share", {{"result", platform::ToText(result)}, {"target", target}});
            if (SharePopup* popup = self.Get()) popup->Hide();
        });
}
