#pragma once
#include "engine/Component.h"

namespace engine::ui {

// Fades and locks a whole subtree: its alpha multiplies every graphic below it; with
// interactable off the selectables below take no input; with blocksRaycasts off the graphics
// below are not hit at all (input falls through to what lies under them).
class CanvasGroup : public Component {
public:
    float alpha = 1;             // 0..1
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace engine::ui
