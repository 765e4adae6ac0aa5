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
};

void AddQuad(DrawList& list, const Quad& quad, const RectInt* clip = nullptr) {
    SDL_Vertex vertices[4] = {{{quad.x0, quad.y0}, {255, 0, 0, quad.alpha}, {0, 0}},
                              {{quad.x1, quad.y0}, {255, 0, 0, quad.alpha}, {1, 0}},
                              {{quad.x1, quad.y1}, {255, 0, 0, quad.alpha}, {1, 1}},
                              {{quad.x0, quad.y1}, {255, 0, 0, quad.alpha}, {0, 1}}};
    static constexpr int indices[6] = {0, 1, 2, 0, 2, 3};
    list.AddTriangles(quad.texture, nullptr, vertices, indices, clip, 0);
}

// The last frame: a clear, then three quads.
void Base(DrawList& list) {
    list.Reset(W, H);
    list.AddClear({10, 20, 30, 255});
    AddQuad(list, {10, 10, 20, 20});
    AddQuad(list, {40, 10, 50, 20});
    AddQuad(list, {70, 40, 80, 50});
}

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
    std::vector<Case> cases = {
        {"the same frame", [](DrawList&) {}, {}, {0, 0, W, H}},
        {"one moved",
         [](DrawList& l) {
             l.Reset(W, H);
             l.AddClear({10, 20, 30, 255});
             AddQuad(l, {10, 10, 20, 20});
             AddQuad(l, {40, 12, 50, 22});
             AddQuad(l, {70, 40, 80, 50});
         },
         {40, 10, 10, 12}, first},
        {"one faded",
         [](DrawList& l) {
             l.Reset(W, H);
             l.AddClear({10, 20, 30, 255});
             AddQuad(l, {10, 10, 20, 20}, nullptr);
             AddQuad(l, {40, 10, 50, 20, 128});
             AddQuad(l, {70, 40, 80, 50});
         },
         second, third},
        {"another texture",
         [](DrawList& l) {
             l.Reset(W, H);
             l.AddClear({10, 20, 30, 255});
             AddQuad(l, {10, 10, 20, 20, 255, 7});
             AddQuad(l, {40, 10, 50, 20});
             AddQuad(l, {70, 40, 80, 50});
         },
         first, third},
        {"one added in between",
         [](DrawList& l) {
             l.Reset(W, H);
             l.AddClear({10, 20, 30, 255});
             AddQuad(l, {10, 10, 20, 20});
             AddQuad(l, {0, 60, 5, 65});
             AddQuad(l, {40, 10, 50, 20});
             AddQuad(l, {70, 40, 80, 50});
         },
         {0, 60, 5, 5}, third},
        {"one gone",
         [](DrawList& l) {
             l.Reset(W, H);
             l.AddClear({10, 20, 30, 255});
             AddQuad(l, {10, 10, 20, 20});
             AddQuad(l, {70, 40, 80, 50});
         },
         second, third},
        {"two swapped in order",
         [](DrawList& l) {
             l.Reset(W, H);
             l.AddClear({10, 20, 30, 255});
             AddQuad(l, {40, 10, 50, 20});
             AddQuad(l, {10, 10, 20, 20});
             AddQuad(l, {70, 40, 80, 50});
         },
         first, third},  // apart, so only the one whose place in the order changed
        {"clipped now",
         [](DrawList& l) {
             l.Reset(W, H);
             l.AddClear({10, 20, 30, 255});
             AddQuad(l, {10, 10, 20, 20});
             RectInt clip{0, 0, 45, 80};
             AddQuad(l, {40, 10, 50, 20}, &clip);
             AddQuad(l, {70, 40, 80, 50});
         },
         second, third},
        {"another clear colour",
         [](DrawList& l) {
             l.Reset(W, H);
             l.AddClear({10, 20, 31, 255});
             AddQuad(l, {10, 10, 20, 20});
             AddQuad(l, {40, 10, 50, 20});
             AddQuad(l, {70, 40, 80, 50});
         },
         {0, 0, W, H}, {}},
        {"partly off the frame",
         [](DrawList& l) {
             Base(l);
             AddQuad(l, {90, 70, 130, 110});
         },
         {90, 70, 10, 10}, first},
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
