/*
 * Builds a progress bar as a track with a fill and an amount text on top, and returns pointers to
 * those two parts so the caller can update them later.
 */
#include "ui/kit/ProgressBar.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/kit/Label.h"
#include "ui/kit/Node.h"
#include "ui/kit/Palette.h"
#include "ui/kit/Picture.h"

using namespace engine;

namespace kit {

ProgressBar MakeProgressBar(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                            float textSize) {
    auto& track = Node(name, parent, anchor, position, size);
    Picture(track.gameObject(), Art("ui/progress_track", {22, 0, 22, 0}));
    // The fill has the track's full size; progress shows by how much of the image is drawn, not by
    // resizing it.
    auto& fill = Node("Fill", track.gameObject(), kCentre, {0, 0}, size);
    ProgressBar bar;
    bar.fill = Picture(fill.gameObject(), Art("ui/progress_fill"));
    // Set after Picture, which may choose a type itself; Filled draws the image from the left
    // edge.
    bar.fill->type = ui::ImageType::Filled;
    bar.fill->fillMethod = ui::FillMethod::Horizontal;
    bar.fill->fillOrigin = static_cast<int>(ui::FillOrigin::Left);
    // Created after the fill so that it is drawn over it. The text starts empty, and a 600 by 60
    // track leaves it a 520 by 50 box.
    bar.amount = Label(track.gameObject(), "Amount", "", textSize, kInk, kCentre, {0, 2}, {size.x - 80, size.y - 10});
    bar.amount->bold = true;
    bar.amount->outline = true;
    bar.amount->outlineColor = Color::Hex(kCream);
    bar.amount->outlineWidth = 4;
    return bar;
}

}  // namespace kit
