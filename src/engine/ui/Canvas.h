#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/render/OverlayDrawer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Matrix2D.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class CanvasGroup;
class Graphic;
class RectMask2D;
class RectTransform;

// The root of an interface tree, drawn over the world. Its rect transform covers the screen in
// canvas units (the screen size divided by the scale of its CanvasScaler, if it has one); its
// Transform maps canvas units to screen pixels, so world positions below it are screen pixels
// (origin bottom-left). It lays out and draws its subtree in hierarchy order. A canvas inside
// another canvas is drawn as part of its parent.
class Canvas : public Component, public OverlayDrawer {
public:
    Canvas() { ListAs(ComponentKind::Canvas); }

    int sortingOrder = 0;  // higher canvases draw later and are hit first

    RectTransform& rectTransform() const;
    // Pixels per canvas unit.
    float scaleFactor() const;
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The device's safe area, screen pixels with the origin at the bottom-left.
    Rect safeArea() const;
    // The screen size in canvas units.
    Vec2 canvasSize() const;

    // Applies the scaler, fits content sizes and runs layout groups, top down.
    void UpdateLayout();
    // Lays out a subtree of this canvas, hidden parts included, as UpdateLayout will once they
    // show: what they will draw can then be known ahead.
    void LayOutHidden(const RectTransform& node);
    // The topmost hit-testable graphic under a screen point in this canvas, or null.
    Graphic* Raycast(Vec2 screenPoint);

    void DrawOverlay(Renderer& renderer) override;
    int overlayOrder() const override { return sortingOrder; }

    // Active root canvases, the ones drawn last (topmost) first.
    static std::vector<Canvas*> RootCanvasesTopFirst();
    static void CollectRootsTopFirst(std::vector<Canvas*>& roots);
    static void UpdateAllLayouts();

private:
    struct DrawState {
        float alpha = 1;
        bool clipped = false;
        Rect clip;  // y-up pixels
        Matrix2D post;  // press feedback applied in world space
        float canvasScale = 1;
    };
    void ApplyScaler();
    // The nodes a layout pass visits, found once and kept while no object, component, activity or
    // parent changes: walking the hierarchy each frame costs more than the layout itself.
    struct LayoutOrder {
        struct Node {
            const RectTransform* node;
            int parent;  // index of the parent's entry; -1 for the first, the pass's root
        };
        std::vector<Node> placing;                 // parents before children, in hierarchy order
        std::vector<const RectTransform*> fitting;  // the nodes with a size fitter, children first
        std::vector<Rect> rects;                   // scratch: each node's rectangle while placing
    };
    // Collects node's subtree: the active part, or hidden parts too.
    static void CollectLayout(const RectTransform& node, bool hiddenToo, int parent, LayoutOrder& order);
    // Fits sizes, children first, then places the nodes and runs layout groups, top down.
    void RunLayout(LayoutOrder& order);
    struct LayoutStamp {
        unsigned long long structure = 0;
        unsigned long long hierarchy = 0;
        bool operator==(const LayoutStamp&) const = default;
    };
    static LayoutStamp CurrentLayoutStamp();
    // One step of the hit list: a graphic to test, or a node whose group or mask may skip the
    // entries up to end (its subtree).
    struct HitEntry {
        Graphic* graphic = nullptr;  // null: a node entry
        const CanvasGroup* group = nullptr;
        const RectMask2D* mask = nullptr;
        Matrix2D toLocal;            // screen pixels to the node's local space
        Rect rect;                   // the node's rectangle
        bool byRect = false;         // the graphic hits by its rectangle (Graphic's own Raycast)
        int end = 0;
    };
    // What the hit list was built under.
    struct HitStamp {
        unsigned long long transforms = 0;
        unsigned long long layout = 0;
        unsigned long long structure = 0;
        bool operator==(const HitStamp&) const = default;
    };
    static HitStamp CurrentHitStamp();

    void DrawNode(const RectTransform& node, DrawState state, Renderer& renderer, std::vector<Vertex>& scratch);
    void BuildHits(const RectTransform& node);
    void SetClip(Renderer& renderer, const DrawState& state);

    // The live graphics in hit order (topmost first), rebuilt when a transform, a rectangle or
    // the set of live objects and components changes; enabled flags are read at each hit.
    std::vector<HitEntry> hits_;
    HitStamp hitsBuiltAt_;
    bool layoutActive_ = false;  // the canvas object is active in the hierarchy during UpdateLayout
    LayoutOrder layout_;          // UpdateLayout's, for the canvas's subtree
    std::vector<Vertex> drawScratch_;  // kept between frames: no allocation per frame
    LayoutStamp layoutFoundAt_;
};

}  // namespace engine::ui
