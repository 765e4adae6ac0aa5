#pragma once
#include "engine/Math.h"

struct GameplayScene;
class FailPopup;
class HomeScreenPanel;
class TopbarPanel;
class TutPanel;
class UIController;
namespace engine {
class GameObject;
class SpriteRenderer;
namespace ui {
class Button;
class Canvas;
class Text;
}  // namespace ui
}  // namespace engine

// The interface's layout values: the 1080x1920 reference canvas and the home decor in the world.
struct InterfaceDef {
    engine::Vec2 referenceResolution{1080, 1920};  // canvas units of the design
    engine::Vec2 worldView{6.75f, 12};             // world units the camera shows at 9:16
    engine::Vec2 decorCover{9.6f, 14.4f};          // the kitchen wall: as wide as the widest view; a
                                                   // taller one sees the sky over its top
    float decorDepth = -100;                       // drawing order of the home decor, behind the tower
    bool tutorialOnFirstRun = true;                // the tap tutorial over a first home screen
};

// What a test or the app reaches after building.
struct Interface {
    engine::ui::Canvas* canvas = nullptr;
    UIController* controller = nullptr;
    HomeScreenPanel* home = nullptr;
    TopbarPanel* topbar = nullptr;
    TutPanel* tutorial = nullptr;
    engine::ui::Text* scoreText = nullptr;      // draws the round's score label
    engine::ui::Text* countdownText = nullptr;  // draws the 3-2-1-GO label
    engine::ui::Button* continueButton = nullptr;
    engine::ui::Button* closeButton = nullptr;
    engine::ui::Button* swapModeButton = nullptr;
    engine::ui::Button* pauseButton = nullptr;   // the run's pause
    engine::ui::Button* resumeButton = nullptr;  // on the paused screen
};

// Builds the interface of the gameplay scene over the round's objects: canvas and event system,
// top bar, home screen, tutorial, HUD, lose popup and resume countdown, the transition cover and
// the home decor. The round's labels, the lose popup and the countdown move under the canvas.
class InterfaceBuilder {
public:
    static Interface Build(const GameplayScene& scene, const InterfaceDef& def = {});
};
