#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {
class GameObject;
namespace ui {
class ScrollRect;
}  // namespace ui
}  // namespace engine

namespace kit {

// A vertically scrolling column of rows inside a view: the view masks and drags, and its "Rows"
// child stacks what is put in it from the top, as tall as its rows.
struct ScrollColumn {
    engine::ui::ScrollRect* scroll = nullptr;
    engine::GameObject* rows = nullptr;
};

ScrollColumn MakeScrollColumn(engine::GameObject& view, float spacing, engine::ui::Padding padding);
// The same view with its "Rows" child left without a layout (a grid, say); still as tall as its
// layout makes it.
ScrollColumn MakeScrollContent(engine::GameObject& view);

}  // namespace kit
