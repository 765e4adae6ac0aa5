#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Clock.h"
#include "engine/Random.h"
#include "engine/net/Pending.h"
#include "engine/ui/Bitmap.h"
#include "engine/ui/Sprite.h"

namespace engine {
class GameObject;
class SkeletonAnimation;
class SkeletonGraphic;
class Transform;
namespace ui {
class Button;
}
}  // namespace engine

// Small helpers shared by every screen: button pops and pulses, two-digit numbers, unix times,
// the quiet web fetch, shuffling, the store link, skeleton switching and sprites.
class Ultils {
public:
    // "07" for 7, "10" for 10; anything not above 9 gets a leading zero digit ("0-3" for -3).
    static std::string FormatNumberTime(int value);

    // The button tap sound.
    static void PlayTap();
    // Shows or hides the object; nothing happens when there is none.
    static void SetShown(engine::GameObject* object, bool shown);

    // Activates the target and grows it from nothing to 1.2 (0.2 s), then settles at 1 (0.1 s).
    static void ShowBtn(engine::Transform& target);
    // Swells to 1.2 (0.2 s) and shrinks to nothing (0.1 s); then calls back and deactivates.
    static void HideBtn(engine::Transform& target, std::function<void()> callback = nullptr);
    // Interactable: an endless 1 s pulse toward 0.9 and back. Otherwise: stops it at scale 1.
    static void ReadyBtn(engine::ui::Button& button);

    // Seconds between the clock value of time and 1970-01-01 00:00:00; the time zone is ignored.
    static double ConvertToUnixTime(const engine::DateTime& time);
    // 1970-01-01 00:00:00 plus seconds (fraction dropped), as calendar fields.
    static engine::DateTime ConvertFromUnixTime(double seconds);

    // The page's text for a 200..298 answer; the empty text for anything else, never an error.
    static engine::Pending<std::string> GetHtml(const std::string& url);

    // Fisher-Yates from the end on the world's random source.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            int k = engine::Random::Range(0, n);
            --n;
            std::swap(list[k], list[n]);
        }
    }

    // "market://details?id=" and the app's store identifier.
    static std::string GetUrlGameOnStore();

    // Clears the tracks and returns to the setup pose as asked, then plays name on track 0.
    static void SetAnimation(engine::SkeletonAnimation& skeleton, const std::string& name, bool loop,
                             bool clearTracks = true, bool resetBones = true);
    static void SetAnimation(engine::SkeletonGraphic& skeleton, const std::string& name, bool loop,
                             bool clearTracks = true, bool resetBones = true);

    // A sprite cut from a rectangle of pixels (x, y from the bottom-left, like the pivot).
    static engine::ui::SpritePtr GetSprite(const engine::ui::Bitmap& texture, int x, int y, int width, int height);
    // A named interface sprite ("ui/coin") at its art's own size, twice over for the 1080-wide canvas.
    static engine::ui::SpritePtr GetSprite(const std::string& name);
};
