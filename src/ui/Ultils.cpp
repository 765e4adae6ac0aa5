/*
 * Stateless helpers that animate button scale, convert between unix seconds and calendar fields,
 * switch skeleton animations and build sprites. The two-step tweens return at once and go on in
 * completion callbacks holding a plain pointer, so the target must still exist when they run. Both
 * time conversions go through one pair of day-count functions, each the inverse of the other.
 */
#include "ui/Ultils.h"

#include <cmath>
#include <cstdint>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/skeleton/SkeletonAnimation.h"
#include "engine/render/skeleton/SkeletonGraphic.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "platform/Settings.h"
#include "round/RoundLinks.h"
#include "round/SoundController.h"
#include "services/WebFetch.h"

using namespace engine;

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's civil-day arithmetic).
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
    // January and February count toward the year before, which puts the leap day at the end of the
    // counted year.
    year -= month <= 2;
    std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    std::int64_t yearOfEra = year - era * 400;
    // Day within a year that starts on 1 March, from 0. 1970-01-01 becomes year 1969, era 4, year
    // of era 369 and day 306; that is day 135080 of the era, and 4 * 146097 + 135080 - 719468 = 0.
    std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
    days += 719468;
    std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    std::int64_t dayOfEra = days - era * 146097;
    // Takes the leap days out before dividing by 365: day 135080 gives (135080 - 92 + 3 - 0) / 365
    // = 369.
    std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    std::int64_t monthPart = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthPart + 2) / 5 + 1);
    month = static_cast<int>(monthPart < 10 ? monthPart + 3 : monthPart - 9);
    // Month parts 10 and 11 are January and February, which belong to the next calendar year;
    // month must be set before this line reads it.
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2));
}

}  // namespace

void Ultils::PlayTap() { RoundLinks::Current().PlayOneShot(SoundController::BTN_TAP); }

void Ultils::SetShown(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

std::string Ultils::FormatNumberTime(int value) {
    if (value > 9) return std::to_string(value);
    return "0" + std::to_string(value);
}

void Ultils::ShowBtn(Transform& target) {
    target.gameObject().SetActive(true);
    target.SetLocalScale({0, 0, 0});
    Transform* moved = &target;
    Tweens::Scale(target, 1.2f, 0.2f)->OnComplete([moved] { Tweens::Scale(*moved, 1.f, 0.1f); });
}

void Ultils::HideBtn(Transform& target, std::function<void()> callback) {
    target.SetLocalScale({1, 1, 1});
    Transform* moved = &target;
    Tweens::Scale(target, 1.2f, 0.2f)->OnComplete([moved, callback = std::move(callback)] {
        // The callback runs while the target is still active, and the deactivation after it wins
        // even if the callback showed the target again.
        Tweens::Scale(*moved, 0.f, 0.1f)->OnComplete([moved, callback] {
            if (callback) callback();
            moved->gameObject().SetActive(false);
        });
    });
}

void Ultils::ReadyBtn(ui::Button& button) {
    Transform& target = button.transform();
    if (button.interactable) {
        Tweens::Scale(target, 0.9f, 1.f)->SetLoops(-1, LoopType::Yoyo);
        return;
    }
    // The endless pulse has to stop first, or its next step would overwrite the scale set below.
    Tweens::Kill(&target);
    target.SetLocalScale({1, 1, 1});
}

double Ultils::ConvertToUnixTime(const DateTime& time) {
    std::int64_t days = DaysFromCivil(time.year, time.month, time.day);
    return static_cast<double>(days) * 86400.0 + time.hour * 3600.0 + time.minute * 60.0 + time.second;
}

DateTime Ultils::ConvertFromUnixTime(double seconds) {
    auto whole = static_cast<std::int64_t>(std::floor(seconds));
    // Rounds toward the earlier day so that rest stays within 0..86399: -0.5 floors to -1, giving
    // day -1 and rest 86399, which is 1969-12-31 23:59:59.
    std::int64_t days = whole >= 0 ? whole / 86400 : -((-whole + 86399) / 86400);
    std::int64_t rest = whole - days * 86400;
    DateTime result;
    CivilFromDays(days, result.year, result.month, result.day);
    result.hour = static_cast<int>(rest / 3600);
    result.minute = static_cast<int>(rest % 3600 / 60);
    result.second = static_cast<int>(rest % 60);
    result.dayOfYear = static_cast<int>(days - DaysFromCivil(result.year, 1, 1) + 1);
    result.dayOfWeek = static_cast<int>(((days % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
    return result;
}

Pending<std::string> Ultils::GetHtml(const std::string& url) { return WebFetch::GetHtml(url); }

std::string Ultils::GetUrlGameOnStore() {
    return "market://details?id=" + platform::Settings::Shared().packageIdentifier;
}

void Ultils::SetAnimation(SkeletonAnimation& skeleton, const std::string& name, bool loop, bool clearTracks,
                          bool resetBones) {
    // Clearing and resetting come before the new animation starts; bones it does not key would
    // otherwise keep the last pose.
    if (clearTracks) skeleton.ClearTracks();
    if (resetBones) skeleton.SetToSetupPose();
    skeleton.SetAnimation(0, name, loop);
}

void Ultils::SetAnimation(SkeletonGraphic& skeleton, const std::string& name, bool loop, bool clearTracks,
                          bool resetBones) {
    if (clearTracks) skeleton.ClearTracks();
    if (resetBones) skeleton.SetToSetupPose();
    skeleton.SetAnimation(0, name, loop);
}

ui::SpritePtr Ultils::GetSprite(const ui::Bitmap& texture, int x, int y, int width, int height) {
    ui::Bitmap cut;
    // An empty or out-of-range rectangle yields a sprite of size zero instead of reading outside
    // the pixels.
    if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > texture.width || y + height > texture.height)
        return ui::Sprite::FromBitmap("cut", cut, {0, 0});
    cut.width = width;
    cut.height = height;
    cut.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    // Bitmap rows run top to bottom; the rectangle's y counts from the bottom.
    int top = texture.height - (y + height);
    // With a texture 100 high, y 10 and height 20, top is 70 and rows 70 to 89 are copied.
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* from = texture.rgba.data() + (static_cast<std::size_t>(top + row) * texture.width + x) * 4;
        std::copy(from, from + width * 4, cut.rgba.data() + static_cast<std::size_t>(row) * width * 4);
    }
    return ui::Sprite::FromBitmap("cut", std::move(cut), {static_cast<float>(width), static_cast<float>(height)});
}

ui::SpritePtr Ultils::GetSprite(const std::string& name) {
    Vec2 size;
    SpriteCache::Shared().SourceSize(name, size);
    return ui::Sprite::Named(name, {size.x * 2, size.y * 2});
}
