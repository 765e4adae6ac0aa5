#pragma once
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/net/Pending.h"
#include "round/Singleton.h"

// Probes a page that always answers until one probe brings a page, keeping the answer in
// haveInternet and showing the missing-connection popup while the probes fail.
class NoInternetCheck : public Singleton<NoInternetCheck> {
public:
    // Set in the scene: the popup shown while there is no connection (made active/inactive).
    engine::Ref<engine::GameObject> noInternetPopup;
    // Set in the scene: a popup with a show/hide of its own is told here instead (true = show).
    std::function<void(bool visible)> onPopupVisibility;
    // Set in the scene; the settings' probe address when empty.
    std::string probeUrl;

    // The last completed probe brought a non-empty page.
    bool haveInternet = false;

    void Start() override;

    // Stops a running check and starts a new one.
    void StartCheckInternet();
    // One probe; haveInternet and the popup follow its answer.
    engine::Pending<std::string> MakeRequest();

    bool isChecking() const { return check_.IsRunning(); }

    static constexpr float kRetryDelay = 5;  // real seconds after a probe completed before it is judged

private:
    engine::Sequence Check();
    void ShowPopup(bool visible);

    engine::SequenceHandle check_;
};
