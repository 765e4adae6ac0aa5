/*
 * Keeps the one process-wide pointer to the sprite source, null until SetCurrent is called and
 * never deleted here.
 */
#include "engine/ui/SpriteSource.h"

namespace engine::ui {

namespace {
SpriteSource*& currentSource() {
    static SpriteSource* source = nullptr;
    return source;
}
}  // namespace

SpriteSource* SpriteSource::current() { return currentSource(); }
void SpriteSource::SetCurrent(SpriteSource* source) { currentSource() = source; }

}  // namespace engine::ui
