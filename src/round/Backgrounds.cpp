/*
 * Scrolls and recolours the two background layers during a run. SetUp has to come first, as it
 * fixes the season, the start colours, the origin and the scroll limit that later calls use.
 * Changes run as tweens, but the target and end time of scrolls and fades are also kept here, so
 * LateUpdate can restart one that was stopped from outside. curBGColor and curBackColor keep the
 * tier colours while the combo colours show.
 */
#include "round/Backgrounds.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {
// Colours count as equal closer than this (squared distance of the four components).
bool Differ(Color a, Color b) {
    float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    // The limit is squared too: 1e-10 means a distance of 0.00001.
    return dr * dr + dg * dg + db * db + da * da >= 1e-10f;
}
}  // namespace

// Tier 1 is never returned, because SetUp already applies it: 99 gives 0 and 100 gives 2.
int Backgrounds::ColorTier(int score) {
    if (score >= 300) return 4;
    if (score >= 200) return 3;
    if (score >= 100) return 2;
    return 0;
}

Color Backgrounds::SlideColor(int tier) const {
    const Color normal[] = {bg1, bg2, bg3, bg4};
    const Color spooky[] = {hallo1, hallo2, hallo3, hallo4};
    const Color festive[] = {xmas1, xmas2, xmas3, xmas4};
    // Out-of-range tiers take the nearest colour: 0 gives index 0 and 7 gives index 3.
    int i = std::clamp(tier, 1, 4) - 1;
    return halloween ? spooky[i] : christmas ? festive[i] : normal[i];
}

Color Backgrounds::BackColor(int tier) const {
    const Color normal[] = {back1, back2, back3, back4};
    const Color spooky[] = {backHallo1, backHallo2, backHallo3, backHallo4};
    const Color festive[] = {backXmas1, backXmas2, backXmas3, backXmas4};
    int i = std::clamp(tier, 1, 4) - 1;
    return halloween ? spooky[i] : christmas ? festive[i] : normal[i];
}

void Backgrounds::SetUp(bool halloweenActive, bool christmasActive) {
    halloween = halloweenActive;
    christmas = christmasActive;
    curBGColor = SlideColor(1);
    curBackColor = BackColor(1);
    if (slideBackground) slideBackground->color = curBGColor;
    if (backBackground) backBackground->color = curBackColor;

    if (slideBackground) {
        // The tall layer starts with its bottom edge at the bottom of the view and may scroll
        // until its top edge gets there.
        Transform& slide = slideBackground->transform();
        float h = slideBackground->bounds().extents().y;
        Camera* camera = Camera::main();
        float s = camera ? camera->orthographicSize : 0;
        Vec3 at = slide.position();
        // Both places derive from the position before the move. With h 20, s 5 and y 0 the layer
        // starts at 15, its bottom edge at -5, and the limit is -25, where its top edge is at -5.
        slideBGLimit = {at.x, at.y - (h + s), at.z};
        slide.SetPosition({at.x, at.y + (h - s), at.z});
        slideBGOrigin = slide.position();
        scrollPending_ = false;
    }
    if (snowVFX) snowVFX->SetActive(christmas);
}

bool Backgrounds::CanScroll() const {
    return slideBackground && slideBackground->transform().position().y > slideBGLimit.y;
}

void Backgrounds::UpdateBackground(int score, int bonus, int comboLength, float moveDownRange) {
    if (!CanScroll()) return;
    Transform& slide = slideBackground->transform();
    if (bonus > 0) {
        // A scroll cut short (a landing stops every tween) still ends where it was going.
        float from = scrollPending_ ? scrollTarget_ : slide.position().y;
        // Each bonus point is worth a fifth of the range: range 10 and bonus 3 scroll 6 down. If a
        // scroll to 8 was cut short at 9, the new target is 2, not 3.
        scrollTarget_ = from - moveDownRange / 5 * static_cast<float>(bonus);
        scrollPending_ = true;
        scrollEndTime_ = Time::time() + 0.2;
        scroll_ = Tweens::MoveY(slide, scrollTarget_, 0.2f);
    }

    int tier = ColorTier(score);
    if (tier == 0) return;
    const Color plain[] = {bg1, bg2, bg3, bg4};
    if (!Differ(curBGColor, plain[tier - 1])) return;
    Color slideColor = SlideColor(tier);
    Color backColor = BackColor(tier);
    // Beyond 12 the combo colours are showing, so the new tier is just noted below and appears
    // when ClearComboColors fades back.
    if (comboLength <= 12) {
        TweenColor(slideBackground, slideFade_, slideColor, 2);
        TweenColor(backBackground, backFade_, backColor, 2);
    }
    curBGColor = slideColor;
    curBackColor = backColor;
}

void Backgrounds::Shift(float deltaY) {
    Transform& root = transform();
    Vec3 at = root.position();
    root.SetPosition({at.x, at.y + deltaY, at.z});
    // These are stored world positions that do not follow the transform, so they move by hand:
    // with deltaY 3 a limit of -25 becomes -22.
    slideBGOrigin.y += deltaY;
    slideBGLimit.y += deltaY;
    scrollTarget_ += deltaY;
    // A running scroll aims at the old place; LateUpdate picks it up again with the new one.
    if (scroll_ && scroll_->IsActive()) scroll_->Kill();
}

void Backgrounds::ComboColors() {
    TweenColor(slideBackground, slideFade_, comboBG, 2);
    TweenColor(backBackground, backFade_, backCombo, 2);
}

void Backgrounds::ClearComboColors() {
    TweenColor(slideBackground, slideFade_, curBGColor, 1);
    TweenColor(backBackground, backFade_, curBackColor, 1);
}

void Backgrounds::ReturnBackground() {
    if (slideBackground) {
        // Without this, LateUpdate would take the killed scroll for one cut short and pull the
        // layer towards its old target during the return.
        scrollPending_ = false;
        if (scroll_) scroll_->Kill();
        Tweens::Move(slideBackground->transform(), slideBGOrigin, 2);
    }
    TweenColor(slideBackground, slideFade_, SlideColor(1), 2);
    TweenColor(backBackground, backFade_, BackColor(1), 2);
}

void Backgrounds::TweenColor(SpriteRenderer* renderer, Fade& fade, Color end, float duration) {
    if (!IsLive(renderer)) return;
    // One colour change per layer: a newer one replaces what still runs.
    if (fade.tween) fade.tween->Kill();
    fade.target = end;
    fade.endTime = Time::time() + duration;
    fade.pending = true;
    fade.tween = Tweens::To<Color>([renderer] { return renderer->color; },
                                   [renderer](Color c) { renderer->color = c; }, end, duration);
    // Completion clears pending, while a fade killed midway leaves it set, which is how Resume
    // recognises it. The callback holds a reference, so fade has to outlive the tween.
    fade.tween->SetTarget(renderer, renderer->AliveToken()).OnComplete([&fade] { fade.pending = false; });
}

void Backgrounds::Resume(SpriteRenderer* renderer, Fade& fade) {
    // Nothing to do when no fade is owed, when its tween still runs or when the renderer is gone.
    if (!fade.pending || (fade.tween && fade.tween->IsActive()) || !IsLive(renderer)) return;
    float left = static_cast<float>(fade.endTime - Time::time());
    if (left <= 0) {
        renderer->color = fade.target;
        fade.pending = false;
        return;
    }
    // Starts from the colour now shown. A 2 s fade stopped after 0.5 s gets 1.5 s, so its end time
    // stays the same however often it is cut.
    TweenColor(renderer, fade, fade.target, left);
}

void Backgrounds::LateUpdate() {
    Resume(slideBackground, slideFade_);
    Resume(backBackground, backFade_);
    if (!scrollPending_ || (scroll_ && scroll_->IsActive()) || !slideBackground) return;
    Transform& slide = slideBackground->transform();
    float left = static_cast<float>(scrollEndTime_ - Time::time());
    // A scroll has no completion callback, so a finished one also ends up here: the layer is set
    // exactly on its target and pending is cleared.
    if (left <= 0) {
        Vec3 at = slide.position();
        slide.SetPosition({at.x, scrollTarget_, at.z});
        scrollPending_ = false;
        return;
    }
    // scrollEndTime_ stays as it was, so repeated stops do not lengthen the scroll.
    scroll_ = Tweens::MoveY(slide, scrollTarget_, left);
}
