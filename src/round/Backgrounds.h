#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

// The two layers behind the tower: a tall slide background that scrolls down a little on bonus
// points, and a back layer. Both take the colour of the score's tier in the running season, the
// combo colours during a long combo, and their start colours and place when a run ends. The
// round controller calls it at fixed points of the run.
class Backgrounds : public engine::Component {
public:
    // Scene.
    engine::SpriteRenderer* slideBackground = nullptr;  // scrolls and changes colour
    engine::SpriteRenderer* backBackground = nullptr;   // changes colour with it
    engine::GameObject* snowVFX = nullptr;              // snowfall, shown only at Christmas
    engine::Color bg1, bg2, bg3, bg4;                   // tiers without an event: slide colours
    engine::Color back1, back2, back3, back4;           // and back colours
    engine::Color hallo1, hallo2, hallo3, hallo4;       // Halloween tiers
    engine::Color backHallo1, backHallo2, backHallo3, backHallo4;
    engine::Color xmas1, xmas2, xmas3, xmas4;           // Christmas tiers
    engine::Color backXmas1, backXmas2, backXmas3, backXmas4;
    engine::Color comboBG, backCombo;                   // long-combo colours, every season

    // Set by SetUp.
    engine::Vec3 slideBGOrigin;  // the slide background after its first placement
    engine::Vec3 slideBGLimit;   // the lowest it scrolls to
    engine::Color curBGColor, curBackColor;  // the tier colours a broken combo returns to
    bool halloween = false;
    bool christmas = false;

    // Tier of a score: 4 at 300 or more, 3 at 200, 2 at 100, 0 (none) below.
    static int ColorTier(int score);
    // The colours of a tier (1..4) in the running season; Halloween wins over Christmas.
    engine::Color SlideColor(int tier) const;
    engine::Color BackColor(int tier) const;

    // When the scene enables the controller: season flags, tier-1 colours, the slide background's
    // place and scroll limit, snowfall.
    void SetUp(bool halloweenActive, bool christmasActive);
    // After a landing has been scored: scroll by the bonus and follow the score's tier.
    // comboLength is the current chain of perfect landings.
    void UpdateBackground(int score, int bonus, int comboLength, float moveDownRange);
    // The 13th perfect landing in a row: both layers take the combo colours.
    void ComboColors();
    // A broken combo: back to the tier colours within a second.
    void ClearComboColors();
    // The end of a run: place and colours back to their start over 2 s.
    void ReturnBackground();

    // The view has moved by deltaY (a challenge climbs): both layers and the places they scroll
    // between move with it.
    void Shift(float deltaY);

    // Whether the slide background may still scroll (it is above its limit).
    bool CanScroll() const;

    // A landing stops every tween of the game; what was cut short here finishes in the time it had left.
    void LateUpdate() override;

private:
    // One layer's colour change in progress.
    struct Fade {
        engine::TweenPtr tween;
        engine::Color target;
        double endTime = 0;  // game time it is due to end
        bool pending = false;
    };
    void TweenColor(engine::SpriteRenderer* renderer, Fade& fade, engine::Color end, float duration);
    void Resume(engine::SpriteRenderer* renderer, Fade& fade);

    Fade slideFade_, backFade_;
    engine::TweenPtr scroll_;
    float scrollTarget_ = 0;     // where the running scroll goes
    double scrollEndTime_ = 0;
    bool scrollPending_ = false; // a scroll has not reached its target yet
};
