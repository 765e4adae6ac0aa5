/*
 * Checks how a recorded frame of draws is compared with the frame before it and how much of each
 * draw still shows. Most tests fill a DrawList through Frame or Base, which reset it, record a
 * clear as command 0 and append quads in paint order. Comparisons run on the new list with the old
 * one as argument; visibility is read from the commands after FindVisible. The remaining tests
 * call the static rectangle helpers directly with boxes or vertices. Expected values are worked
 * out by hand for a 100 by 80 frame, so changing its size or the shared quads changes many of
 * them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {
namespace {

constexpr int W = 100;
constexpr int H = 80;

// One axis-aligned test quad, its corners in pixels. With texture 0 and alpha 255 it counts as
// opaque even when opaqueTexture is false.
struct Quad {
    float x0, y0, x1, y1;
    Uint8 alpha = 255;
    std::uint64_t texture = 0;
    bool clipped = false;  // to the left 45 columns
    // Makes the quad hide what lies under it only while alpha is 255: at alpha 200 the quad below
    // stays visible.
    bool opaqueTexture = false;
};

// Records the quad as two triangles that share the diagonal from top left to bottom right, the
// form FilledRect accepts as a full rectangle.
void AddQuad(DrawList& list, const Quad& quad) {
    SDL_Vertex vertices[4] = {{{quad.x0, quad.y0}, {255, 0, 0, quad.alpha}, {0, 0}},
                              {{quad.x1, quad.y0}, {255, 0, 0, quad.alpha}, {1, 0}},
                              {{quad.x1, quad.y1}, {255, 0, 0, quad.alpha}, {1, 1}},
                              {{quad.x0, quad.y1}, {255, 0, 0, quad.alpha}, {0, 1}}};
    static constexpr int indices[6] = {0, 1, 2, 0, 2, 3};
    RectInt clip{0, 0, 45, H};
    // The area is that of the whole quad, before clipping: kSecond passes 100 even when the clip
    // leaves just its columns 40 to 44.
    double area = (quad.x1 - quad.x0) * (quad.y1 - quad.y0);
    list.AddTriangles(quad.texture, nullptr, vertices, indices, quad.clipped ? &clip : nullptr, area,
                      quad.opaqueTexture);
}

// A frame: a clear, then the quads in order.
void Frame(DrawList& list, const std::vector<Quad>& quads, Uint8 blue = 30) {
    // Reset drops the earlier contents, so a test can refill a list that already holds a frame.
    list.Reset(W, H);
    // The clear takes index 0, which is why quad i is found at commands()[i + 1].
    list.AddClear({10, 20, blue, 255});
    for (const Quad& quad : quads) AddQuad(list, quad);
}

// Three 10 by 10 quads with wide gaps between them, so damage to one can be required to miss
// another.
const Quad kFirst{10, 10, 20, 20}, kSecond{40, 10, 50, 20}, kThird{70, 40, 80, 50};

// The last frame: three quads.
void Base(DrawList& list) { Frame(list, {kFirst, kSecond, kThird}); }

// Right and bottom edges are exclusive, and a rectangle contains itself.
bool Contains(const RectInt& outer, const RectInt& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Every pixel of inner lies in one of the boxes.
bool Covers(const std::vector<RectInt>& boxes, const RectInt& inner) {
    // Goes pixel by pixel because inner may be spread over several boxes with none holding it
    // whole. An empty inner is covered by anything, even by no boxes.
    for (int y = inner.y; y < inner.y + inner.height; ++y) {
        for (int x = inner.x; x < inner.x + inner.width; ++x) {
            bool in = false;
            for (const RectInt& box : boxes) in = in || Contains(box, {x, y, 1, 1});
            if (!in) return false;
        }
    }
    return true;
}

// Both lists start as the Base frame, then build replaces the current one. Damage may be larger
// than the change, so the cases fix what it must cover and what it must leave alone instead of
// exact boxes.
TEST(DrawList, TheDamageHoldsWhatChangedAndLittleElse) {
    struct Case {
        std::string name;
        std::function<void(DrawList&)> build;
        RectInt mustCover;  // every pixel that may differ (empty: the frames are the same)
        RectInt mustMiss;   // pixels that stay as they were
    };
    RectInt first{10, 10, 10, 10}, second{40, 10, 10, 10}, third{70, 40, 10, 10};
    // Captures by value, since the returned function runs after the quads parameter is gone.
    auto frame = [](std::vector<Quad> quads, Uint8 blue = 30) {
        return [quads, blue](DrawList& l) { Frame(l, quads, blue); };
    };
    // The default blue of 30 matches Base, so a single step to 31 has to damage all 100 by 80
    // pixels. The quad from 90,70 to 130,110 is cut at the frame, leaving columns 90 to 99 and
    // rows 70 to 79.
    std::vector<Case> cases = {
        {"the same frame", [](DrawList&) {}, {}, {0, 0, W, H}},
        {"one moved", frame({kFirst, {40, 12, 50, 22}, kThird}), {40, 10, 10, 12}, first},
        {"one faded", frame({kFirst, {40, 10, 50, 20, 128}, kThird}), second, third},
        {"another texture", frame({{10, 10, 20, 20, 255, 7}, kSecond, kThird}), first, third},
        {"one added in between", frame({kFirst, {0, 60, 5, 65}, kSecond, kThird}), {0, 60, 5, 5}, third},
        {"one gone", frame({kFirst, kThird}), second, third},
        // Apart, so only the one whose place in the order changed.
        {"two swapped in order", frame({kSecond, kFirst, kThird}), first, third},
        {"clipped now", frame({kFirst, {40, 10, 50, 20, 255, 0, true}, kThird}), second, third},
        {"another clear colour", frame({kFirst, kSecond, kThird}, 31), {0, 0, W, H}, {}},
        {"partly off the frame", frame({kFirst, kSecond, kThird, {90, 70, 130, 110}}), {90, 70, 10, 10}, first},
    };
    for (const Case& c : cases) {
        DrawList previous, current;
        Base(previous);
        Base(current);
        c.build(current);
        std::vector<RectInt> damage = current.Damage(previous);
        // Covers would accept an empty rectangle whatever the damage is, so unchanged frames need
        // this stricter check that there are no boxes.
        if (DrawList::IsEmpty(c.mustCover)) {
            EXPECT_TRUE(damage.empty()) << c.name;
        } else {
            EXPECT_TRUE(Covers(damage, c.mustCover)) << c.name;
        }
        EXPECT_LE(damage.size(), DrawList::kMaxBoxes) << c.name;
        for (const RectInt& box : damage) {
            EXPECT_TRUE(Contains({0, 0, W, H}, box)) << c.name << ": inside the frame";
            if (!DrawList::IsEmpty(c.mustMiss)) {
                EXPECT_TRUE(DrawList::IsEmpty(DrawList::Intersect(box, c.mustMiss))) << c.name;
            }
        }
    }
}

// The clear colour is unchanged and one column is added, so the size alone forces the damage. The
// box has the new frame's size, 101 by 80, not the old one's.
TEST(DrawList, AnotherSizeIsDamagedWhole) {
    DrawList previous, current;
    Base(previous);
    current.Reset(W + 1, H);
    current.AddClear({10, 20, 30, 255});
    std::vector<RectInt> damage = current.Damage(previous);
    ASSERT_EQ(damage.size(), 1u);
    EXPECT_EQ(damage[0].width, W + 1);
    EXPECT_EQ(damage[0].height, H);
}

TEST(DrawList, BoxesFarApartStayApartAndNeverExceedTheLimit) {
    std::vector<RectInt> boxes;
    DrawList::AddBox(boxes, {0, 0, 10, 10});
    DrawList::AddBox(boxes, {5, 5, 10, 10});  // overlapping: one box
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(Contains(boxes[0], {0, 0, 15, 15}));
    DrawList::AddBox(boxes, {200, 300, 10, 10});  // far off: a box of its own
    EXPECT_EQ(boxes.size(), 2u);
    // Ten small boxes 100 apart, alternating between y 500 and 800, push the list towards its
    // limit. Merging may enlarge boxes but must not lose pixels, hence the checks on the last box
    // added (i = 9, at 900,800) and on the first pair.
    for (int i = 0; i < 10; ++i) DrawList::AddBox(boxes, {i * 100, 500 + (i % 2) * 300, 8, 8});
    EXPECT_LE(boxes.size(), DrawList::kMaxBoxes);
    EXPECT_TRUE(Covers(boxes, {900, 800, 8, 8}));
    EXPECT_TRUE(Covers(boxes, {0, 0, 15, 15}));
}

// Treats any two empty rectangles as equal, whatever position or size they carry, because the
// cases write "nothing" as {}.
bool Equal(const RectInt& a, const RectInt& b) {
    if (DrawList::IsEmpty(a) || DrawList::IsEmpty(b)) return DrawList::IsEmpty(a) == DrawList::IsEmpty(b);
    return a == b;
}

// The same half twice and the overlapping halves both add up to the full rectangle's area, so
// comparing areas is not enough: the triangles must lie on opposite sides of one diagonal.
TEST(DrawList, TwoTrianglesFillTheirRectangleOnlyWhenTheyAreItsTwoHalves) {
    auto vertex = [](float x, float y) { return SDL_Vertex{{x, y}, {255, 255, 255, 255}, {0, 0}}; };
    // Fractional edges show the rounding: the left edge 10.5 goes up to 11 and the bottom 40.25
    // down to 40, giving 19 by 20 whole pixels.
    std::vector<SDL_Vertex> square = {vertex(10.5f, 20), vertex(30, 20), vertex(30, 40.25f), vertex(10.5f, 40.25f)};
    // The same two halves written out as six vertices; with no indices, each run of three vertices
    // is a triangle.
    std::vector<SDL_Vertex> listed = {square[0], square[1], square[2], square[0], square[2], square[3]};
    std::vector<SDL_Vertex> tilted = {vertex(10, 20), vertex(30, 22), vertex(30, 40), vertex(10, 40)};
    struct Case {
        const char* name;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        RectInt filled;
    };
    std::vector<Case> cases = {
        // Only whole pixels: columns 11..29, rows 20..39.
        {"two halves", square, {0, 1, 2, 0, 2, 3}, {11, 20, 19, 20}},
        {"the other diagonal", square, {0, 1, 3, 1, 2, 3}, {11, 20, 19, 20}},
        {"six vertices in order", listed, {}, {11, 20, 19, 20}},
        {"the same half twice", square, {0, 1, 2, 0, 1, 2}, {}},
        {"halves that overlap", square, {0, 1, 2, 1, 2, 3}, {}},
        {"one triangle", square, {0, 1, 2}, {}},
        {"tilted", tilted, {0, 1, 2, 0, 2, 3}, {}},
    };
    for (const Case& c : cases) {
        RectInt filled = DrawList::FilledRect(c.vertices, c.indices);
        EXPECT_TRUE(Equal(filled, c.filled)) << c.name << ": " << filled.x << "," << filled.y << " " << filled.width
                                             << "x" << filled.height;
    }
}

// Visible is a single rectangle, so a cover trims it only when what is left is still a rectangle.
// A cover in the middle leaves it whole.
TEST(DrawList, WhatLaterOpaqueRectanglesPaintOverIsLeftOut) {
    // A translucent texture (7), an opaque one (8); the frame starts with a clear.
    const Quad under{10, 10, 30, 30, 255, 7};
    struct Case {
        const char* name;
        std::vector<Quad> quads;
        std::vector<RectInt> visible;  // each quad's, in order
        bool clearShows;
    };
    // A box includes the pixel its far edge lies on, while a solid stops before it: 5 to 35 gives
    // a box 31 wide but hides just columns 5 to 34. In the partial cover the solid takes rows 20
    // to 39, so the lower quad's rows 10 to 30 shrink to 10 to 19, a height of 10.
    std::vector<Case> cases = {
        {"an opaque cover", {under, {5, 5, 35, 35, 255, 8, false, true}}, {{}, {5, 5, 31, 31}}, true},
        {"a flat opaque cover", {under, {5, 5, 35, 35}}, {{}, {5, 5, 31, 31}}, true},
        // A band across the bottom third: the part above still shows.
        {"a partial cover", {under, {0, 20, 50, 40, 255, 8, false, true}}, {{10, 10, 21, 10}, {0, 20, 51, 21}}, true},
        {"a cover in the middle only", {under, {12, 12, 20, 20, 255, 8, false, true}}, {{10, 10, 21, 21},
                                                                                        {12, 12, 9, 9}}, true},
        {"translucent on top", {under, {5, 5, 35, 35, 255, 7}}, {{10, 10, 21, 21}, {5, 5, 31, 31}}, true},
        {"an opaque texture faded", {under, {5, 5, 35, 35, 200, 8, false, true}}, {{10, 10, 21, 21}, {5, 5, 31, 31}},
         true},
        // Order is kept: an opaque quad drawn first hides nothing drawn after it.
        {"opaque under, then translucent",
         {{5, 5, 35, 35, 255, 8, false, true}, under, {0, 0, W, H, 255, 7}},
         {{5, 5, 31, 31}, {10, 10, 21, 21}, {0, 0, W, H}},
         true},
        {"textures interleaved",
         {under, {0, 0, W, H, 255, 8, false, true}, under, {0, 0, W, H, 255, 7}, under},
         {{}, {0, 0, W, H}, {10, 10, 21, 21}, {0, 0, W, H}, {10, 10, 21, 21}},
         false},
        // Clipped to the left 45 columns: it covers only those.
        {"a clipped cover", {{0, 0, 44, H}, {0, 0, W, H, 255, 8, true, true}}, {{}, {0, 0, 45, H}}, true},
    };
    for (const Case& c : cases) {
        DrawList list;
        Frame(list, c.quads);
        double covered = list.FindVisible();
        // Fully hidden quads stay in the list with an empty visible rectangle, which keeps the
        // indices in step with the case.
        ASSERT_EQ(list.commands().size(), c.quads.size() + 1) << c.name;
        double expected = 0;
        for (std::size_t i = 0; i < c.quads.size(); ++i) {
            const DrawList::Command& command = list.commands()[i + 1];
            const RectInt& v = command.visible;
            EXPECT_TRUE(Equal(v, c.visible[i])) << c.name << ", quad " << i << ": " << v.x << "," << v.y << " "
                                                << v.width << "x" << v.height;
            // A double, so the shares below are not cut to whole numbers.
            double box = static_cast<double>(command.box.width) * command.box.height;
            const RectInt& hidden = command.hidden;
            // Assumes the draw's covered area is spread evenly over its box. In the partial cover
            // 210 of the 441 box pixels show, so that share of it counts.
            if (!DrawList::IsEmpty(v)) expected += command.covered * v.width * v.height / box;
            if (!DrawList::IsEmpty(hidden)) expected -= command.covered * hidden.width * hidden.height / box;
        }
        const RectInt& clear = list.commands().front().visible;
        EXPECT_EQ(!DrawList::IsEmpty(clear), c.clearShows) << c.name;
        if (!DrawList::IsEmpty(clear)) expected += static_cast<double>(clear.width) * clear.height;
        EXPECT_NEAR(covered, expected, 1e-6) << c.name << ": only what shows is counted";
        EXPECT_TRUE(DrawList::IsEmpty(list.uncovered())) << c.name << ": the clear paints everything";
    }
}

TEST(DrawList, ATexturesOpaqueInsideIsSolidOnlyWhereEveryTexelReadIsOpaque) {
    // A 16x16 texture whose texels 1..10 across and 2..13 down are opaque, drawn over 32x32 pixels.
    const RectInt texels{1, 2, 10, 12};
    // The uv0 corner goes to the top left and uv1 to the bottom right, so swapping their x values
    // mirrors the texture.
    auto quad = [](float x0, float y0, float x1, float y1, SDL_FPoint uv0, SDL_FPoint uv1, Uint8 alpha = 255) {
        SDL_Color c{255, 255, 255, alpha};
        return std::vector<SDL_Vertex>{{{x0, y0}, c, {uv0.x, uv0.y}}, {{x1, y0}, c, {uv1.x, uv0.y}},
                                       {{x1, y1}, c, {uv1.x, uv1.y}}, {{x0, y1}, c, {uv0.x, uv1.y}}};
    };
    const std::vector<int> halves{0, 1, 2, 0, 2, 3};
    struct Case {
        const char* name;
        std::vector<SDL_Vertex> vertices;
        RectInt solid;
    };
    // Opaque texels 1 to 10 shrink by one at each end to 2 to 9, which is pixels 4 to 19. Mirrored
    // in 32 pixels that span starts at 32 - 20 = 12. Shifted by 0.5 it runs from 4.5 to 20.5 and
    // holds 15 whole pixels from 5. Alpha 254 or swapped texture axes give nothing.
    std::vector<Case> cases = {
        // Two pixels a texel, one texel in from each side: pixels 4..19 across, 6..25 down.
        {"straight", quad(0, 0, 32, 32, {0, 0}, {1, 1}), {4, 6, 16, 20}},
        {"mirrored", quad(0, 0, 32, 32, {1, 0}, {0, 1}), {12, 6, 16, 20}},
        // Moved by a fraction: only pixels wholly inside count.
        {"off the pixel grid", quad(0.5f, 0.25f, 32.5f, 32.25f, {0, 0}, {1, 1}), {5, 7, 15, 19}},
        {"faded", quad(0, 0, 32, 32, {0, 0}, {1, 1}, 254), {}},
        {"texture turned a quarter", {{{0, 0}, {255, 255, 255, 255}, {0, 1}}, {{32, 0}, {255, 255, 255, 255}, {0, 0}},
                                      {{32, 32}, {255, 255, 255, 255}, {1, 0}}, {{0, 32}, {255, 255, 255, 255}, {1, 1}}},
         {}},
    };
    for (const Case& c : cases) {
        RectInt solid = DrawList::InnerSolid(c.vertices, halves, 16, 16, texels);
        EXPECT_TRUE(Equal(solid, c.solid)) << c.name << ": " << solid.x << "," << solid.y << " " << solid.width << "x"
                                           << solid.height;
    }
}

// Follows solids from joining two of them, through splitting what shows around them, to the effect
// on a whole frame.
TEST(DrawList, SolidsThatTouchJoinAndHideTheMiddleOfWhatLiesUnder) {
    // Join keeps a rectangle that lies wholly inside the two, not their bounding box: columns 20
    // to 69 and 25 to 84 share 25 to 69, so the result is 45 wide and 30 + 30 high.
    RectInt stacked{20, 10, 50, 30};
    EXPECT_TRUE(DrawList::Join(stacked, {25, 40, 60, 30}));
    EXPECT_TRUE(Equal(stacked, {25, 10, 45, 60})) << "the shared width over both heights";
    // Used for two refusals in a row, so the second check relies on the first leaving it
    // unchanged. Joining the 5 wide strip would give 5 by 60, or 300 pixels, against the 1500 it
    // already has.
    RectInt apart{20, 10, 50, 30};
    EXPECT_FALSE(DrawList::Join(apart, {20, 45, 50, 30})) << "a gap between them";
    EXPECT_FALSE(DrawList::Join(apart, {60, 40, 5, 30})) << "too narrow to be worth it";
    RectInt beside{0, 0, 10, 20};
    EXPECT_TRUE(DrawList::Join(beside, {10, 5, 10, 20}));
    EXPECT_TRUE(Equal(beside, {0, 5, 20, 15}));

    // What shows around a hidden middle: four parts with no pixel twice, or fewer at an edge.
    RectInt parts[4];
    // An assert, because the loops below read all four entries.
    ASSERT_EQ(DrawList::Around({0, 0, 100, 80}, {20, 30, 40, 20}, parts), 4);
    double area = 0;
    for (const RectInt& part : parts) {
        area += part.width * part.height;
        EXPECT_TRUE(DrawList::IsEmpty(DrawList::Intersect(part, {20, 30, 40, 20})));
        for (const RectInt& other : parts) {
            if (&other != &part) {
                EXPECT_TRUE(DrawList::IsEmpty(DrawList::Intersect(part, other)));
            }
        }
    }
    // With no overlaps and nothing inside the middle, a sum of 8000 - 800 = 7200 accounts for
    // everything around it.
    EXPECT_EQ(area, 100 * 80 - 40 * 20);
    // The middle now touches the left edge, so there is no part to its left.
    EXPECT_EQ(DrawList::Around({0, 0, 100, 80}, {0, 30, 40, 20}, parts), 3);

    // Two opaque quads one on the other, over a translucent one across the frame: its middle is hidden.
    DrawList list;
    // The two flat quads give solids of 50 by 30 that meet at row 40 and join into 50 by 60. A
    // hole in the middle cannot trim visible, so it is reported in hidden.
    Frame(list, {{0, 0, W, H, 255, 7}, {20, 10, 70, 40}, {20, 40, 70, 70}});
    double covered = list.FindVisible();
    const DrawList::Command& under = list.commands()[1];
    EXPECT_TRUE(Equal(under.visible, under.box));
    EXPECT_TRUE(Equal(under.hidden, {20, 10, 50, 60}));
    double box = static_cast<double>(under.box.width) * under.box.height;
    // The clear under it all is hidden there too.
    EXPECT_TRUE(Equal(list.commands()[0].hidden, {20, 10, 50, 60}));
    // The clear loses 3000 of its 8000 pixels, and the translucent quad keeps 5000/8000 of its
    // covered area. The two opaque quads are added in full.
    double expected = W * H - 50 * 60 + under.covered * (box - 50 * 60) / box;
    for (std::size_t i = 2; i < 4; ++i) expected += list.commands()[i].covered;
    EXPECT_NEAR(covered, expected, 1e-6) << "what is hidden is not counted";
    // A small one hides nothing: its parts would cost more calls than they save.
    Frame(list, {{0, 0, W, H, 255, 7}, {20, 10, 40, 30}});
    list.FindVisible();
    EXPECT_TRUE(DrawList::IsEmpty(list.commands()[1].hidden));
}

// The opaque quads fill rows 0 to 29 and 50 to 79, leaving the 20 rows from 30 uncovered.
TEST(DrawList, WithoutAClearTheUncoveredPartShowsTheStartingBlack) {
    DrawList list;
    list.Reset(W, H);
    AddQuad(list, {0, 0, W, 30, 255, 8, false, true});
    AddQuad(list, {0, 50, W, H, 255, 8, false, true});
    list.FindVisible();
    EXPECT_TRUE(Equal(list.uncovered(), {0, 30, W, 20}));
    // Added without a Reset, so FindVisible has to work everything out again for the longer list.
    // Rows 25 to 54 overlap both bands and close the gap.
    AddQuad(list, {0, 25, W, 55});
    list.FindVisible();
    EXPECT_TRUE(DrawList::IsEmpty(list.uncovered()));
}

TEST(DrawList, ASlightChangeIsTheSameDrawsMovedAtMostALittle) {
    struct Case {
        std::string name;
        std::vector<Quad> quads;
        Uint8 blue = 30;
        bool slight;
    };
    std::vector<Case> cases = {
        {"the same frame", {kFirst, kSecond, kThird}, 30, true},
        {"one moved under the limit", {kFirst, {40.9f, 10, 50.9f, 20}, kThird}, 30, true},
        {"one moved over it", {kFirst, {41.1f, 10, 51.1f, 20}, kThird}, 30, false},
        {"one moved over it downwards", {kFirst, {40, 8.8f, 50, 18.8f}, kThird}, 30, false},
        {"one faded by two steps", {kFirst, {40, 10, 50, 20, 253}, kThird}, 30, true},
        {"one faded by three", {kFirst, {40, 10, 50, 20, 252}, kThird}, 30, false},
        {"another texture", {kFirst, {40, 10, 50, 20, 255, 7}, kThird}, 30, false},
        {"clipped now", {kFirst, {40, 10, 50, 20, 255, 0, true}, kThird}, 30, false},
        {"one gone", {kFirst, kThird}, 30, false},
        {"one added", {kFirst, kSecond, kThird, {0, 60, 5, 65}}, 30, false},
        {"the clear two steps bluer", {kFirst, kSecond, kThird}, 32, true},
        {"the clear three steps bluer", {kFirst, kSecond, kThird}, 33, false},
    };
    for (const Case& c : cases) {
        DrawList previous, current;
        Base(previous);
        Frame(current, c.quads, c.blue);
        EXPECT_EQ(current.SlightChange(previous, 1.0f, 2), c.slight) << c.name;
    }
    DrawList previous, resized;
    Base(previous);
    resized.Reset(W + 1, H);
    resized.AddClear({10, 20, 30, 255});
    // The same quads and clear as Base, so nothing but the extra column can make the answer false.
    for (const Quad& quad : {kFirst, kSecond, kThird}) AddQuad(resized, quad);
    EXPECT_FALSE(resized.SlightChange(previous, 1.0f, 2)) << "another size";
}

// HoldSlightMoves changes the current list: a draw that merely moved by less than the limit gets
// its old place back, and the return value counts these. A draw that also faded is not held.
TEST(DrawList, DrawsThatDriftedLessThanTheLimitAreShownWhereTheyWere) {
    struct Case {
        std::string name;
        std::vector<Quad> quads;
        int held;
        bool damaged;  // what is left to paint again
    };
    // Around the limit of 0.25, a drift of 0.2 is held and 0.3 is not. In the last case the
    // drifted quad is command 3 now but was command 2 before, so matching cannot go by index
    // alone.
    std::vector<Case> cases = {
        {"the same frame", {kFirst, kSecond, kThird}, 0, false},
        {"one drifted under the limit", {kFirst, {40.2f, 10.1f, 50.2f, 20.1f}, kThird}, 1, false},
        {"two drifted under it", {{10.1f, 10, 20.1f, 20}, {40, 9.8f, 50, 19.8f}, kThird}, 2, false},
        {"one drifted over it", {kFirst, {40.3f, 10, 50.3f, 20}, kThird}, 0, true},
        {"one drifted and faded", {kFirst, {40.2f, 10, 50.2f, 20, 254}, kThird}, 0, true},
        {"one drifted, another added before it", {kFirst, {0, 60, 5, 65}, {40.2f, 10, 50.2f, 20}, kThird}, 1, true},
    };
    for (const Case& c : cases) {
        DrawList previous, current;
        Base(previous);
        Frame(current, c.quads);
        // Has to run before Damage, which would otherwise report the small drifts as changes.
        EXPECT_EQ(current.HoldSlightMoves(previous, 0.25f), c.held) << c.name;
        EXPECT_EQ(!current.Damage(previous).empty(), c.damaged) << c.name;
        // Skips the case with an added quad, where the two lists no longer line up index by index.
        if (c.held && !c.damaged) {
            DrawList base;
            Base(base);
            for (std::size_t i = 0; i < base.commands().size(); ++i) {
                EXPECT_TRUE(current.Same(current.commands()[i], base, base.commands()[i])) << c.name << ": draw " << i;
            }
        }
    }
}

// AddTriangles returns false and records nothing when no part of the triangles falls inside both
// the frame and the clip.
TEST(DrawList, NothingIsKeptOfTrianglesOutsideTheFrame) {
    DrawList list;
    list.Reset(W, H);
    SDL_Vertex vertices[3] = {{{-50, -50}, {255, 0, 0, 255}, {0, 0}},
                              {{-10, -50}, {255, 0, 0, 255}, {0, 0}},
                              {{-10, -10}, {255, 0, 0, 255}, {0, 0}}};
    EXPECT_FALSE(list.AddTriangles(0, nullptr, vertices, {}, nullptr, 0));
    RectInt clip{60, 0, 40, H};
    // The triangle now lies inside the frame but left of the clip, which starts at column 60.
    // Adding it again without the clip succeeds, so the clip alone caused the refusal.
    vertices[0].position = {5, 5}, vertices[1].position = {20, 5}, vertices[2].position = {20, 20};
    EXPECT_FALSE(list.AddTriangles(0, nullptr, vertices, {}, &clip, 0)) << "clipped away";
    EXPECT_TRUE(list.AddTriangles(0, nullptr, vertices, {}, nullptr, 0));
    // No clear was recorded, so the one command is the accepted triangle.
    EXPECT_EQ(list.commands().size(), 1u);
}

}  // namespace
}  // namespace engine
