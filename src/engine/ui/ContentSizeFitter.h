#pragma once
#include "engine/Component.h"

namespace engine::ui {

enum class FitMode {
    Unconstrained,  // the axis keeps its size
    MinSize,        // treated as the preferred size: our sources know no smaller one
    PreferredSize,
};

// Sizes its rectangle to the preferred size of the layout group or the text on the same object
// (lists grow with their rows). The canvas runs it bottom up before the layout groups.
class ContentSizeFitter : public Component {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Fit();
};

}  // namespace engine::ui
