#pragma once
#include <functional>
#include <memory>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Sequence.h"

namespace engine {
struct AsyncOperation;
namespace ui {
class Image;
class RectTransform;
}  // namespace ui
}  // namespace engine

// Runs the loading screen by itself: menu music, the background load of "Gameplay", the wait for
// a connection and (for at most ten seconds) for the ad service, then the progress bar, with one
// app-open advertisement near its end, and the switch to the gameplay scene.
class LoadingScenceController : public engine::Component {
public:
    // ---- scene values ----
    engine::Ref<engine::ui::Image> loadingScenceBar;   // filled image, 0..1
    engine::Ref<engine::ui::RectTransform> loadingIcon; // travels along the bar
    float timeLoading = 7;                              // seconds of the progress phase
    // The ad controller as the loading screen sees it; set by the scene (unset: never initialized,
    // and no app-open request is made).
    std::function<bool()> isAdsInitialized;
    std::function<void()> showAppOpen;
    // The connectivity check's answer; unset: the registered check's haveInternet.
    std::function<bool()> haveInternet;

    void Start() override;

    // Read by tests.
    bool showedAppOpen() const { return showedAppOpen_; }
    float consentAttemptTime() const { return consentAttemptTime_; }

private:
    engine::Sequence Loading();
    void ShowProgress(float progress);
    bool HaveInternet() const;

    std::shared_ptr<engine::AsyncOperation> pending_;
    float consentAttemptTime_ = 0;
    float time_ = 0;
    bool showedAppOpen_ = false;
};
