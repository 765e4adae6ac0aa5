#pragma once
#include <string>

#include "engine/Component.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

// One level of one challenge kind on the challenge screen: its number, a lock while the kind has
// not reached it, and a mark on the newest level open to play. A tap starts the challenge run.
class ChallengeButton : public engine::Component {
public:
    int type = 1;  // challenge kind: 1 space, 2 crow, 3 ghost, 4 spike
    int id = 1;    // level within the kind
    engine::ui::Text* levelText = nullptr;     // scene
    engine::GameObject* lockIcon = nullptr;    // scene
    engine::GameObject* notiIcon = nullptr;    // scene: the newest open level
    engine::ui::Button* button = nullptr;      // taken when it starts

    void Start() override;
    void Init(int type, int id);
    void OnStartChallenge();

    // What a challenge button does: the tap sound, the home screen away, the run started. False
    // (and nothing started) for a locked level or one with no script; why goes to error.
    static bool StartChallenge(int type, int id, std::string* error = nullptr);
    // Why a level cannot be started now; empty when it can.
    static std::string Refusal(int type, int id);
};
