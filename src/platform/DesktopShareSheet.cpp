/*
 * Turns a share request into clipboard text through SDL, opens the file if one is named, and
 * reports the outcome to the callback. Share settles the result first and hands it to Answer,
 * which calls back either directly or from a short-lived game object that waits out the delay.
 */
#include "platform/DesktopShareSheet.h"

#include <SDL.h>
#include <fmt/format.h>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "platform/LinkOpener.h"

namespace platform {

// Text "Hi", url "u" and file "/a.png" give "Hi u", a line break, then "/a.png". Without a text
// the url gets no leading space.
std::string DesktopShareSheet::ClipboardText(const ShareRequest& request) {
    std::string text = request.text;
    if (!request.url.empty()) text += (text.empty() ? "" : " ") + request.url;
    if (!request.filePath.empty()) text += "\n" + request.filePath;
    return text;
}

namespace {

// Calls back after a wait in real time, then goes; it outlives scene loads like the sheet would.
class DelayedAnswer : public engine::Component {
public:
    void Begin(float seconds, std::function<void()> answer) {
        StartSequence(Run(seconds, std::move(answer)));
    }

private:
    engine::Sequence Run(float seconds, std::function<void()> answer) {
        co_await engine::Wait::Realtime(seconds);
        answer();
        engine::Destroy(&gameObject());
    }
};

}  // namespace

void DesktopShareSheet::Answer(Callback done, ShareResult result, std::string target) const {
    if (!done) return;
    // The wait needs a world to hold its component. With none, or with no delay, the callback runs
    // before Share returns.
    if (answerDelay_ <= 0 || !engine::World::CurrentOrNull()) return done(result, target);
    engine::GameObject* holder = engine::GameObject::Create("ShareSheetAnswer");
    engine::DontDestroyOnLoad(holder);
    holder->AddComponent<DelayedAnswer>()->Begin(answerDelay_, [done, result, target] { done(result, target); });
}

void DesktopShareSheet::Share(const ShareRequest& request, Callback done) {
    if (!desktopPresent_) return Answer(std::move(done), ShareResult::NotShared, "");
    if (SDL_SetClipboardText(ClipboardText(request).c_str()) != 0) {
        engine::Log::Warning(fmt::format("share: the clipboard refused the text: {}", SDL_GetError()));
        return Answer(std::move(done), ShareResult::NotShared, "");
    }
    // The result is already settled by the clipboard; whether the viewer opened changes only the
    // target text.
    bool viewer = !request.filePath.empty() && LinkOpener::Installed().Open(LinkOpener::FileUrl(request.filePath));
    Answer(std::move(done), ShareResult::Shared, viewer ? "clipboard and image viewer" : "clipboard");
}

}  // namespace platform
