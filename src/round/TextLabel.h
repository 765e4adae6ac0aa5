#pragma once
#include <string>

#include "engine/Component.h"

// A text the round writes (score, combo bonus, countdown); the interface draws it.
class TextLabel : public engine::Component {
public:
    std::string text;
};
