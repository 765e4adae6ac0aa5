#pragma once
// The SVG sprite source moved into the engine's render layer, where scene builders can reach it.
#include "engine/render/SvgSpriteSource.h"

namespace frontend {
using engine::SvgSpriteSource;
}  // namespace frontend
