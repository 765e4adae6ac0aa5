/*
 * Runs the age picker: plus and minus change the age, and confirming stores it, shows an
 * interstitial and then closes the panel behind a transition. Each showing enables the confirm
 * button again and replays the cat's walk.
 */
#include "screens/age/AgePanel.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Trace.h"
#include "engine/render/Screen.h"
#include "engine/render/skeleton/SkeletonGraphic.h"
#include "engine/storage/Preferences.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/InterfaceTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/DataManager.h"
#include "round/AdsGate.h"
#include "round/RoundLinks.h"
#include "round/SoundController.h"
#include "ui/UIController.h"
#include "ui/Ultils.h"

using namespace engine;

void AgePanel::Awake() {
    if (increaseBtn) increaseBtn->onClick.AddListener([this] { Step(1); });
    if (decreaseBtn) decreaseBtn->onClick.AddListener([this] { Step(-1); });
    if (confirmBtn) confirmBtn->onClick.AddListener([this] {
        Ultils::PlayTap();
        Confirm();
    });
}

void AgePanel::Start() {
    age = 18;
    UpdateAgeText();
}

void AgePanel::Step(int change) {
    Ultils::PlayTap();
    age += change;
    UpdateAgeText();
}

// The one place where the limits apply: Step may leave the range for a moment, as when minus at 9
// gives 8 and the clamp restores 9. minAge must not exceed maxAge, or std::clamp is undefined.
void AgePanel::UpdateAgeText() {
    age = std::clamp(age, minAge, maxAge);
    if (ageText) ageText->SetText(std::to_string(age));
}

void AgePanel::Show() {
    BasePanel::Show();
    UpdateAgeText();
    if (confirmBtn) confirmBtn->interactable = true;
    WalkCatIn();
}

void AgePanel::WalkCatIn() {
    if (!cat) return;
    auto* rect = cat->gameObject().GetComponent<ui::RectTransform>();
    if (!rect) return;
    // A screen's width to the left, counted in the cat's own layout units, so it starts out of
    // view at any window size.
    Vec2 position = rect->anchoredPosition();
    Transform* parent = rect->transform().parent();
    auto* area = parent ? parent->gameObject().GetComponent<ui::RectTransform>() : nullptr;
    float screenWidth = area ? area->rect().width : static_cast<float>(Screen::width());
    // The walk ends at x 0, so an area 1080 wide and 2 seconds give 540 units a second.
    rect->SetAnchoredPosition({-screenWidth, position.y});
    cat->SetAnimation("run", true);
    // The tween can outlive the skeleton, so its callback holds a Ref and checks it.
    Ref<SkeletonGraphic> walker(cat);
    // Showing the panel again during a walk would otherwise leave two tweens moving the same rect.
    Tweens::Kill(rect);
    Tweens::AnchorPosX(*rect, 0.f, walkSeconds)
        ->SetEase(Ease::Linear)
        .SetUpdate(true)
        .OnComplete([walker] {
            if (SkeletonGraphic* skeleton = walker.Get()) skeleton->SetAnimation("main", true);
        });
}

void AgePanel::Confirm() {
    // One answer: a second press while the advertisement is up changes nothing.
    if (confirmBtn) confirmBtn->interactable = false;
    AdsGate& ads = AdsGate::Current();
    ads.ClearAdsTime();
    Ref<AgePanel> self(this);
    Preferences& preferences = DataManager::Instance().preferences();
    // Saved before the advertisement starts, so the answer is kept even if the game is closed
    // while it plays.
    preferences.SetInt(kAgeKey, age);
    preferences.Save();
    Trace::Emit("age", {{"age", age}});
    // The result is ignored: the panel closes whatever the advertisement reports. By then the
    // panel may be gone, hence the Ref.
    ads.ShowInterstitial([self](bool) {
        AgePanel* panel = self.Get();
        if (!panel) return;
        panel->Hide();
        if (UIController* ui = UIController::Current()) {
            ui->ShowTransition([] {
                if (UIController* current = UIController::Current()) current->HideTransition();
            });
        }
    });
}
