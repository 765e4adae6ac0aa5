#include "engine/ui/ArtAhead.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

const float kStep = std::exp2(1.f / 8), kLastStep = std::exp2(-1.f / 16);

// factor: the scales of appearing parents, beyond the ones the transforms hold.
void MakeNode(const RectTransform& node, DrawContext& context, float factor, const ArtAhead::AppearScale& appear) {
    // Growing in, it passes through the art's scale steps (eighths of an octave) up to its own.
    float appearing = appear ? appear(node.gameObject()) : 1.f;
    for (float scale = appearing; scale > 0.1f && scale < kLastStep; scale *= kStep) {
        MakeNode(node, context, factor * scale, {});
    }
    Matrix2D world = node.localToWorld();
    context.pixelsPerUnit = factor * std::sqrt(std::abs(world.a * world.d - world.b * world.c));
    for (Graphic* graphic : node.parts().graphics) graphic->MakeTextures(context);
    for (Transform* child : node.transform().children()) {
        GameObject& object = child->gameObject();
        if (object.IsDestroying()) continue;
        if (auto* rect = object.GetComponent<RectTransform>()) MakeNode(*rect, context, factor, appear);
    }
}

}  // namespace

void ArtAhead::Make(const RectTransform& node, Renderer& renderer, const AppearScale& appearScale) {
    if (!renderer.rasterizes()) return;
    Canvas* canvas = node.gameObject().GetComponentInParent<Canvas>();
    if (canvas) canvas->LayOutHidden(node);
    DrawContext context{renderer, Matrix2D{}, 1, 1, canvas ? canvas->rootCanvas()->scaleFactor() : 1.f, nullptr};
    MakeNode(node, context, 1.f, appearScale);
}

}  // namespace engine::ui
