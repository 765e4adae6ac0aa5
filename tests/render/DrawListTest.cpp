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
        RectInt damage = current.Damage(previous);
        if (DrawList::IsEmpty(c.mustCover)) {
            EXPECT_TRUE(DrawList::IsEmpty(damage)) << c.name;
        } else {
            EXPECT_TRUE(Contains(damage, c.mustCover)) << c.name;
            EXPECT_TRUE(Contains({0, 0, W, H}, damage)) << c.name << ": inside the frame";
        }
        if (!DrawList::IsEmpty(c.mustMiss)) {
            EXPECT_TRUE(DrawList::IsEmpty(DrawList::Intersect(damage, c.mustMiss))) << c.name;
        }
    }
}

TEST(DrawList, AnotherSizeIsDamagedWhole) {
    DrawList previous, current;
    Base(previous);
    current.Reset(W + 1, H);
    current.AddClear({10, 20, 30, 255});
    RectInt damage = current.Damage(previous);
    EXPECT_EQ(damage.width, W + 1);
    EXPECT_EQ(damage.height, H);
}

}  // namespace
}  // namespace engine
