#pragma once
#include <functional>
#include <string>

struct ItemData;

namespace engine {
class GameObject;
}

// The round's calls into the subsystems around it: sound, analytics and the interface's panels.
// Each hook is optional; an unset hook takes the fallback written next to it.
struct RoundLinks {
    std::function<void(const std::string& clip)> playOneShot;              // the sound controller
    std::function<void(const std::string& clip, bool loop)> playMusic;     // the sound controller
    std::function<void()> pauseMusic;                                       // the sound controller
    std::function<void(const std::string& event, const std::string& parameter, const std::string& value)>
        trackEvent;                                                         // nothing
    std::function<void(engine::GameObject& target)> showButton;  // pop-in; fallback: activate
    std::function<void(engine::GameObject& target)> hideButton;  // pop-out; fallback: deactivate
    std::function<void(std::function<void()> done)> showTransition;  // fallback: done at once
    std::function<void(const ItemData& item)> showRewardPanel;       // fallback: none (see HasRewardPanel)
    std::function<void()> showWinPanel;                              // nothing
    std::function<void()> updateAvatar;                              // nothing
    // A landing's quality ("perfect", "normal", "shaky") and the combo count after it.
    std::function<void(const std::string& quality, int combo)> landed;  // nothing

    void PlayOneShot(const std::string& clip) const;
    void PlayMusic(const std::string& clip, bool loop) const;
    void PauseMusic() const;
    void TrackEvent(const std::string& event, const std::string& parameter, const std::string& value) const;
    void ShowButton(engine::GameObject& target) const;
    void HideButton(engine::GameObject& target) const;
    void ShowTransition(std::function<void()> done) const;
    void ShowWinPanel() const;
    void UpdateAvatar() const;
    void Landed(const std::string& quality, int combo) const;

    // The process's links; tests and the app fill them.
    static RoundLinks& Current();
};
