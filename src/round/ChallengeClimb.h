#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class Backgrounds;
class GameController;

// A challenge never lowers the tower: the cat climbs it. After every landing the entry, goal, bag
// and respawn points rise to the new top, so the next scripted obstacle still arrives level with
// the cat; the camera and what is drawn around the view follow; and the challenge's goal line
// waits where the script's last entry puts the cat.
class ChallengeClimb : public engine::Component {
public:
    // Scene.
    std::vector<engine::Transform*> points;     // raised with the top: entries, goal, bag, respawn
    std::vector<engine::Transform*> followers;  // move with the view: the camera, effects over the view
    Backgrounds* backgrounds = nullptr;         // moves with the view too
    float step = 0.78f;                         // rise of one scripted landing until one is measured
    float followShare = 0.12f;                  // of the remaining way, each frame

    // At the start of a challenge run, before the tower drops for gravity mode: remembers the top
    // and puts up the goal line for a script of entries entries (plus the first, ordinary block).
    void Begin(GameController& controller, int entries);
    // After a landing or a finished crow pattern: rises to the tower's top and places the goal line
    // for the entries still to come.
    void Follow(GameController& controller, int remaining);

    bool Climbed() const { return climbed_; }
    // World y of the top the cat stands on (valid once Climbed).
    float StandTop() const { return top_; }
    // How far the view has been asked to rise.
    float ViewOffset() const { return viewTarget_; }
    // The top of the tower: each landed block in order, a still falling one counted where it will rest.
    static float TowerTop(const GameController& controller);

    void LateUpdate() override;

private:
    void PlaceLine(GameController& controller, int remaining);
    void MoveView(float deltaY);

    float top_ = 0;
    float startTop_ = 0;
    float catAbove_ = 0;     // the cat's centre above the top it stands on
    bool climbed_ = false;
    float viewTarget_ = 0;
    float viewShown_ = 0;
    float lineTarget_ = 0;
    engine::Ref<engine::GameObject> line_;
};
