#pragma once
#include "engine/Component.h"

// An image shown partly filled (the lose popup's countdown ring); the interface draws it.
class FillImage : public engine::Component {
public:
    float fillAmount = 1;  // 0..1
};
