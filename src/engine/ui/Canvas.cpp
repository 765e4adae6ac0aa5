/*
 * Lays out, draws and hit-tests a tree of interface nodes. A root canvas first sizes itself to the
 * screen, then runs fitters and places nodes from a cached order, and DrawOverlay walks the same
 * tree passing alpha, clip and scale down. Raycast uses its own flat list, built in reverse of
 * drawing order. Both caches are kept until the change counters they were stamped with move on, so
 * a change that affects them must show in those counters.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenMetrics.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {
// Inside a walk that only enters active objects below an active canvas, a component is live when
// it is enabled.
bool Enabled(const Component* component) { return component && component->enabled(); }

// Visits direct children that have a RectTransform; a child without one hides its whole subtree
// from the walk. hiddenToo lets inactive children in, but never those being destroyed.
template <class F>
void ForEachChild(const RectTransform& node, F&& visit, bool hiddenToo = false) {
    for (Transform* child : node.transform().children()) {
        GameObject& object = child->gameObject();
        if ((!hiddenToo && !object.activeSelf()) || object.IsDestroying()) continue;
        if (auto* rect = object.GetComponent<RectTransform>()) visit(*rect);
    }
}
}  // namespace

RectTransform& Canvas::rectTransform() const { return RectTransform::Of(gameObject()); }

// A nested canvas asks the canvas above it, up to the root, so its own CanvasScaler is ignored.
float Canvas::scaleFactor() const {
    if (!isRootCanvas()) {
        Transform* parent = transform().parent();
        Canvas* above = parent ? parent->gameObject().GetComponentInParent<Canvas>() : nullptr;
        return above ? above->scaleFactor() : 1.f;
    }
    auto* scaler = GetComponent<CanvasScaler>();
    return scaler && scaler->enabled() ? scaler->ScaleFor(ScreenMetrics::size()) : 1.f;
}

bool Canvas::isRootCanvas() const {
    Transform* parent = transform().parent();
    return !parent || !parent->gameObject().GetComponentInParent<Canvas>();
}

// Walks to the top without stopping at the first canvas found, so the last one met is the
// outermost.
Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        if (auto* canvas = t->gameObject().GetComponent<Canvas>()) root = canvas;
    }
    return root;
}

Rect Canvas::safeArea() const { return ScreenMetrics::safeArea(); }

// Screen pixels turned into canvas units: 1920 pixels at scale 2 are 960 units.
Vec2 Canvas::canvasSize() const { return ScreenMetrics::size() / scaleFactor(); }

// Makes the root cover the screen. At 1920x1080 and scale 2 it is 960x540 units, centred at (960,
// 540) and scaled by 2. Each value is compared first, so an unchanged screen calls no setter.
void Canvas::ApplyScaler() {
    RectTransform& root = rectTransform();
    Vec2 screen = ScreenMetrics::size();
    float scale = scaleFactor();
    if (root.anchorMin() != Vec2{0, 0} || root.anchorMax() != Vec2{0, 0}) root.SetAnchors({0, 0}, {0, 0});
    if (root.pivot() != Vec2{0.5f, 0.5f}) root.SetPivot({0.5f, 0.5f});
    if (root.sizeDelta() != screen / scale) root.SetSizeDelta(screen / scale);
    if (root.anchoredPosition() != screen * 0.5f) root.SetAnchoredPosition(screen * 0.5f);
    Vec3 wanted{scale, scale, 1};
    if (transform().localScale() != wanted) transform().SetLocalScale(wanted);
    if (transform().localRotation() != 0) transform().SetLocalRotation(0);
}

void Canvas::UpdateLayout() {
    if (!isRootCanvas()) {
        rootCanvas()->UpdateLayout();
        return;
    }
    ApplyScaler();
    RectTransform& root = rectTransform();
    // RunLayout reads this in place of each component's active state, because the walk has already
    // left out inactive children.
    layoutActive_ = gameObject().activeInHierarchy();
    // The order is collected again only when objects or parents changed, or when the list does not
    // start at this root. Sizes and positions are worked out on every call.
    if (layoutFoundAt_ != CurrentLayoutStamp() || layout_.placing.empty() || layout_.placing.front().node != &root) {
        layout_.placing.clear();
        layout_.fitting.clear();
        CollectLayout(root, false, -1, layout_);
        layoutFoundAt_ = CurrentLayoutStamp();
    }
    RunLayout(layout_);
}

Canvas::LayoutStamp Canvas::CurrentLayoutStamp() { return {World::structureChanges(), Transform::hierarchyChanges()}; }

// Puts a parent before its children in placing, and after them in fitting. For a root with
// children A and B, where A has a child C, placing is root, A, C, B with parents -1, 0, 1, 0.
void Canvas::CollectLayout(const RectTransform& node, bool hiddenToo, int parent, LayoutOrder& order) {
    int self = static_cast<int>(order.placing.size());
    order.placing.push_back({&node, parent});
    ForEachChild(node, [&](const RectTransform& child) { CollectLayout(child, hiddenToo, self, order); }, hiddenToo);
    if (node.parts().fitter) order.fitting.push_back(&node);
}

// Fits from the leaves up, so a parent sizes itself around children already fitted. Then it places
// from the top down, because each node needs its parent's finished rectangle. A layout group
// arranges right after its own node is placed and before its children are, so they pick up what it
// set.
void Canvas::RunLayout(LayoutOrder& order) {
    // Fitting and arranging only size and place: they leave the set of nodes as it is.
    for (const RectTransform* node : order.fitting) {
        auto* fitter = node->parts().fitter;
        if (layoutActive_ && Enabled(fitter)) fitter->Fit();
    }
    const RectTransform& root = *order.placing.front().node;
    root.Refresh();  // a no-op after the scaler; lets the pass below remember what it writes
    order.rects.resize(order.placing.size());
    for (std::size_t i = 0; i < order.placing.size(); ++i) {
        const LayoutOrder::Node& entry = order.placing[i];
        // Only the first entry has no parent; it keeps the rectangle it already has, and the
        // others are laid out inside their parent's.
        order.rects[i] = entry.parent < 0 ? root.rect() : entry.node->LayOut(order.rects[entry.parent]);
        auto* layout = entry.node->parts().layoutGroup;
        if (layoutActive_ && Enabled(layout)) layout->Arrange();
    }
}

void Canvas::LayOutHidden(const RectTransform& node) {
    if (!isRootCanvas()) {
        rootCanvas()->LayOutHidden(node);
        return;
    }
    // Lets fitters and layout groups run although the subtree may be inactive.
    layoutActive_ = true;
    // A separate order, since this one includes hidden nodes and starts at node; the cached
    // layout_ must hold only what is shown.
    LayoutOrder order;
    CollectLayout(node, true, -1, order);
    RunLayout(order);
    layoutActive_ = false;
}

Canvas::HitStamp Canvas::CurrentHitStamp() {
    return {Transform::changes(), RectTransform::layoutChanges(), World::structureChanges()};
}

// Scans the flat list front to back and returns the first graphic hit, which is the topmost.
// Entries without a graphic are gates for a group or mask. Flags such as enabled, raycastTarget
// and blocksRaycasts are read here and not when building, so changing them takes effect without a
// rebuild.
Graphic* Canvas::Raycast(Vec2 point) {
    if (!isActiveAndEnabled()) return nullptr;
    if (hitsBuiltAt_ != CurrentHitStamp()) {
        hits_.clear();
        BuildHits(rectTransform());
        hitsBuiltAt_ = CurrentHitStamp();  // after: building brings Transforms in line with the layout
    }
    const int count = static_cast<int>(hits_.size());
    for (int i = 0; i < count;) {
        const HitEntry& entry = hits_[i];
        if (!entry.graphic) {
            bool skip = (Enabled(entry.group) && !entry.group->blocksRaycasts) ||
                        (Enabled(entry.mask) && !entry.rect.Contains(entry.toLocal.Apply(point)));
            // A closed gate jumps past its subtree: one at index 3 with end 9 continues at 9. An
            // open one continues at 4.
            i = skip ? entry.end : i + 1;
            continue;
        }
        Graphic* graphic = entry.graphic;
        if (graphic->raycastTarget && graphic->enabled() &&
            (entry.byRect ? entry.rect.Contains(entry.toLocal.Apply(point)) : graphic->Raycast(point)))
            return graphic;
        ++i;
    }
    return nullptr;
}

// Hit order: a node's children, last first, then its own graphics, last first; a canvas group
// without blocksRaycasts or a mask the point is outside of skips the whole subtree.
void Canvas::BuildHits(const RectTransform& node) {
    const InterfaceParts& parts = node.parts();
    node.Refresh();
    Matrix2D toLocal = node.worldToLocal();
    Rect rect = node.rect();
    int self = -1;
    // The gate is added even when its group or mask is disabled, since Raycast checks that at the
    // time of the click.
    if (parts.group || parts.mask) {
        // Kept as an index because hits_ may reallocate while the children are added.
        self = static_cast<int>(hits_.size());
        HitEntry entry;
        entry.group = parts.group;
        entry.mask = parts.mask;
        entry.toLocal = toLocal;
        entry.rect = rect;
        hits_.push_back(entry);
    }
    const auto& children = node.transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        GameObject& object = (*it)->gameObject();
        if (!object.activeSelf() || object.IsDestroying()) continue;
        if (auto* child = object.GetComponent<RectTransform>()) BuildHits(*child);
    }
    for (auto it = parts.graphics.rbegin(); it != parts.graphics.rend(); ++it) {
        HitEntry entry;
        entry.graphic = *it;
        entry.toLocal = toLocal;
        entry.rect = rect;
        // Graphics known to keep the rectangle test; any other type asks its own Raycast.
        const std::type_info& type = typeid(**it);
        // Compares the exact type, so a class derived from Image or Text still gets its own
        // Raycast called.
        entry.byRect = type == typeid(Image) || type == typeid(Text);
        hits_.push_back(entry);
    }
    // Known only now that the whole subtree has been added.
    if (self >= 0) hits_[self].end = static_cast<int>(hits_.size());
}

// Turns a clip with y up into whole pixels with y down, rounding outwards so no partly covered
// pixel is lost. With height 100, a clip from y 10.5 to 20.5 becomes rows 79 to 90. An empty
// intersection gives size 0, not a negative one.
void Canvas::SetClip(Renderer& renderer, const DrawState& state) {
    if (!state.clipped) {
        renderer.SetClipRect(nullptr);
        return;
    }
    float height = static_cast<float>(renderer.height());
    int x0 = static_cast<int>(std::floor(state.clip.x));
    int y0 = static_cast<int>(std::floor(height - state.clip.yMax()));
    int x1 = static_cast<int>(std::ceil(state.clip.xMax()));
    int y1 = static_cast<int>(std::ceil(height - state.clip.y));
    RectInt clip{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    renderer.SetClipRect(&clip);
}

// Draws the node's own graphics first and its children over them. state is passed by value, so
// what a node changes reaches its subtree but not its siblings.
void Canvas::DrawNode(const RectTransform& node, DrawState state, Renderer& renderer, std::vector<Vertex>& scratch) {
    const InterfaceParts& parts = node.parts();
    if (Enabled(parts.group)) state.alpha *= Mathf::Clamp01(parts.group->alpha);
    // A fully transparent group ends the walk here, so nothing below it is drawn.
    if (state.alpha <= 0) return;
    Matrix2D toWorld = node.localToWorld();
    if (Enabled(parts.selectable)) {
        float scale = parts.selectable->drawScale();
        // Scales around the node's centre through the matrix handed down, so children follow while
        // the transforms stay untouched. The matrices stored for hit tests do not include it.
        if (scale != 1) state.post = state.post * Matrix2D::ScaleAround(toWorld.Apply(node.rect().center()), scale);
    }
    Matrix2D world = state.post * toWorld;
    // The root of the determinant is the mean scale of both axes: scales of 2 and 8 give 4 pixels
    // per unit.
    DrawContext context{renderer, Matrix2D::FlipY(static_cast<float>(renderer.height())) * world, state.alpha,
                        std::sqrt(std::abs(world.a * world.d - world.b * world.c)), state.canvasScale, &scratch};
    for (Graphic* graphic : parts.graphics) {
        if (Enabled(graphic)) graphic->Draw(context);
    }
    bool masked = Enabled(parts.mask);
    // The mask limits only the children; the node's own graphics above were drawn under the outer
    // clip.
    if (masked) {
        Rect local = node.rect();
        Vec2 corners[4] = {world.Apply(local.min()), world.Apply({local.x, local.yMax()}), world.Apply(local.max()),
                           world.Apply({local.xMax(), local.y})};
        Vec2 lo = corners[0], hi = corners[0];
        for (Vec2 c : corners) {
            lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
            hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
        }
        // The clip is an upright box, so a rotated mask clips to the bounds of its four corners.
        Rect box = Rect::MinMax(lo, hi);
        DrawState inner = state;
        inner.clip = state.clipped ? Rect::Intersect(state.clip, box) : box;
        inner.clipped = true;
        SetClip(renderer, inner);
        ForEachChild(node, [&](const RectTransform& child) { DrawNode(child, inner, renderer, scratch); });
        // Siblings drawn next need the outer clip back.
        SetClip(renderer, state);
        return;
    }
    ForEachChild(node, [&](const RectTransform& child) { DrawNode(child, state, renderer, scratch); });
}

void Canvas::DrawOverlay(Renderer& renderer) {
    if (!isActiveAndEnabled() || !isRootCanvas() || !renderer.rasterizes()) return;
    // Must come before the layout and scaleFactor, which both read the screen size from
    // ScreenMetrics.
    ScreenMetrics::AdoptRendererSize(renderer.width(), renderer.height());
    UpdateLayout();
    DrawState state;
    state.canvasScale = scaleFactor();
    renderer.SetClipRect(nullptr);
    DrawNode(rectTransform(), state, renderer, drawScratch_);
    // Leaves no clip behind for whatever is drawn next.
    renderer.SetClipRect(nullptr);
}

void Canvas::CollectRootsTopFirst(std::vector<Canvas*>& roots) {
    roots.clear();
    World* world = World::CurrentOrNull();
    if (!world) return;
    world->ForEachLive(ComponentKind::Canvas, [&roots](Component& component) {
        auto& canvas = static_cast<Canvas&>(component);
        if (canvas.isRootCanvas()) roots.push_back(&canvas);
    });
    // Drawn by ascending order, then creation order: the reverse is the hit order. An insertion
    // sort: as stable, and it needs no buffer for the few there are.
    for (std::size_t i = 1; i < roots.size(); ++i) {
        // Swaps only on strictly smaller, so equal orders keep their sequence. Canvases with
        // orders 0, 5, 0 end up as the 5, the later 0, then the first 0.
        for (std::size_t j = i; j > 0 && roots[j]->sortingOrder < roots[j - 1]->sortingOrder; --j)
            std::swap(roots[j], roots[j - 1]);
    }
    std::reverse(roots.begin(), roots.end());
}

std::vector<Canvas*> Canvas::RootCanvasesTopFirst() {
    std::vector<Canvas*> roots;
    CollectRootsTopFirst(roots);
    return roots;
}

void Canvas::UpdateAllLayouts() {
    // Kept between frames: no allocation per frame (taken while in use, should a layout ask again).
    static std::vector<Canvas*> kept;
    std::vector<Canvas*> roots;
    roots.swap(kept);
    // Clears the list before filling it, so canvas pointers left from the last call are never
    // used.
    CollectRootsTopFirst(roots);
    for (Canvas* canvas : roots) canvas->UpdateLayout();
    kept.swap(roots);
}

}  // namespace engine::ui
