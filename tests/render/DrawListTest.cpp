#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {
namespace {

constexpr int W = 100;
constexpr int H = 80;

struct Quad {
    float x0, y0, x1, y1;
    Uint8 alpha = 255;
    std::uint64_t texture = 0;
    bool clipped = false;  // to the left 45 columns
};

void AddQuad(DrawList& list, const Quad& quad) {
    SDL_Vertex vertices[4] = {{{quad.x0, quad.y0}, {255, 0, 0, quad.alpha}, {0, 0}},
                              {{quad.x1, quad.y0}, {255, 0, 0, quad.alpha}, {1, 0}},
                              {{quad.x1, quad.y1}, {255, 0, 0, quad.alpha}, {1, 1}},
                              {{quad.x0, quad.y1}, {255, 0, 0, quad.alpha}, {0, 1}}};
    static constexpr int indices[6] = {0, 1, 2, 0, 2, 3};
    RectInt clip{0, 0, 45, H};
    list.AddTriangles(quad.texture, nullptr, vertices, indices, quad.clipped ? &clip : nullptr, 0);
}

// A frame: a clear, then the quads in order.
void Frame(DrawList& list, const std::vector<Quad>& quads, Uint8 blue = 30) {
    list.Reset(W, H);
    list.AddClear({10, 20, blue, 255});
    for (const Quad& quad : quads) AddQuad(list, quad);
}

const Quad kFirst{10, 10, 20, 20}, kSecond{40, 10, 50, 20}, kThird{70, 40, 80, 50};

// The last frame: three quads.
void Base(DrawList& list) { Frame(list, {kFirst, kSecond, kThird}); }

bool Contains(const RectInt& outer, const RectInt& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Every pixel of inner lies in one of the boxes.
bool Covers(const std::vector<RectInt>& boxes, const RectInt& inner) {
    for (int y = inner.y; y < inner.y + inner.height; ++y) {
        for (int x = inner.x; x < inner.x + inner.width; ++x) {
            bool in = false;
            for (const RectInt& box : boxes) in = in || Contains(box, {x, y, 1, 1});
            if (!in) return false;
        }
    }
    return true;
}

TEST(DrawList, TheDamageHoldsWhatChangedAndLittleElse) {
    struct Case {
        std::string name;
        std::function<void(DrawList&)> build;
        RectInt mustCover;  // every pixel that may differ (empty: the frames are the same)
        RectInt mustMiss;   // pixels that stay as they were
    };
    RectInt first{10, 10, 10, 10}, second{40, 10, 10, 10}, third{70, 40, 10, 10};
    auto frame = [](std::vector<Quad> quads, Uint8 blue = 30) {
        return [quads, blue](DrawList& l) { Frame(l, quads, blue); };
    };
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
    for (int i = 0; i < 10; ++i) DrawList::AddBox(boxes, {i * 100, 500 + (i % 2) * 300, 8, 8});
    EXPECT_LE(boxes.size(), DrawList::kMaxBoxes);
    EXPECT_TRUE(Covers(boxes, {900, 800, 8, 8}));
    EXPECT_TRUE(Covers(boxes, {0, 0, 15, 15}));
}

}  // namespace
}  // namespace engine
