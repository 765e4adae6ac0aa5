#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/DrawBatcher.h"

namespace engine {
namespace batcher_test {
namespace {

constexpr int W = 200;
constexpr int H = 200;

struct Quad {
    float x0, y0, x1, y1;
    std::uint64_t texture = 1;
    bool opaque = false;  // an opaque texture
    bool clipped = false; // to the left half
};

void Frame(DrawList& list, const std::vector<Quad>& quads) {
    list.Reset(W, H);
    list.AddClear({10, 20, 30, 255});
    for (const Quad& q : quads) {
        SDL_Vertex vertices[4] = {{{q.x0, q.y0}, {255, 255, 255, 255}, {0, 0}},
                                  {{q.x1, q.y0}, {255, 255, 255, 255}, {1, 0}},
                                  {{q.x1, q.y1}, {255, 255, 255, 255}, {1, 1}},
                                  {{q.x0, q.y1}, {255, 255, 255, 255}, {0, 1}}};
        static constexpr int indices[6] = {0, 1, 2, 0, 2, 3};
        RectInt clip{0, 0, W / 2, H};
        list.AddTriangles(q.texture, nullptr, vertices, indices, q.clipped ? &clip : nullptr,
                          (q.x1 - q.x0) * (q.y1 - q.y0), q.opaque);
    }
}

// The batches as lists of command numbers (0 is the clear).
std::vector<std::vector<std::size_t>> Groups(const DrawBatcher& batcher) {
    std::vector<std::vector<std::size_t>> groups;
    for (const DrawBatcher::Batch& batch : batcher.batches()) {
        auto members = batcher.members(batch);
        groups.emplace_back(members.begin(), members.end());
    }
    return groups;
}

TEST(DrawBatcher, DrawsGoTogetherOnlyWhereNothingBetweenTouchesThem) {
    const Quad block1{10, 100, 110, 160}, face1{30, 120, 90, 140, 2}, block2{10, 50, 110, 101}, face2{30, 60, 90, 80, 2};
    struct Case {
        const char* name;
        std::vector<Quad> quads;
        std::vector<std::vector<std::size_t>> groups;
    };
    std::vector<Case> cases = {
        {"a tower of blocks and faces", {block1, face1, block2, face2}, {{0}, {1, 3}, {2, 4}}},
        // A face of the second texture lies under the next block: that block may not move before it.
        {"a face under the next block", {block1, {30, 90, 90, 105, 2}, block2, face2}, {{0}, {1}, {2}, {3}, {4}}},
        {"translucent on top of both", {block1, face1, {0, 0, W, H, 3}, block2}, {{0}, {1}, {2}, {3}, {4}}},
        // Opaque and blended draws of one texture never share a call; the clear is drawn around
        // the opaque one, in four parts.
        {"an opaque one of the same texture", {block1, face1, {10, 50, 110, 101, 1, true}},
         {{0}, {0}, {0}, {0}, {1}, {2}, {3}}},
        {"clipped and not", {{10, 10, 50, 50}, {150, 10, 190, 50}, {10, 150, 50, 190, 1, false, true}},
         {{0}, {1, 2}, {3}}},
    };
    for (const Case& c : cases) {
        DrawList list;
        Frame(list, c.quads);
        list.FindVisible();
        DrawBatcher batcher;
        batcher.Build(list, {0, 0, W, H}, true);
        EXPECT_EQ(Groups(batcher), c.groups) << c.name;
        // Without culling every draw is its own batch, in order.
        batcher.Build(list, {0, 0, W, H}, false);
        std::vector<std::vector<std::size_t>> alone;
        for (std::size_t i = 0; i <= c.quads.size(); ++i) alone.push_back({i});
        EXPECT_EQ(Groups(batcher), alone) << c.name;
    }
}

TEST(DrawBatcher, ADrawWithAHiddenMiddleIsDrawnAroundIt) {
    DrawList list;
    Frame(list, {{0, 0, W, H}, {50, 60, 150, 140, 1, true}});
    list.FindVisible();
    const RectInt middle{50, 60, 100, 80};
    ASSERT_EQ(list.commands()[1].hidden, middle);
    DrawBatcher batcher;
    batcher.Build(list, {0, 0, W, H}, true);
    // The clear and the translucent quad in four parts each (a scissor apiece), then the opaque one.
    EXPECT_EQ(Groups(batcher), (std::vector<std::vector<std::size_t>>{{0}, {0}, {0}, {0}, {1}, {1}, {1}, {1}, {2}}));
    double painted = 0;
    for (const DrawBatcher::Batch& batch : batcher.batches()) {
        if (batcher.members(batch).front() != 1) continue;
        EXPECT_TRUE(DrawList::IsEmpty(DrawList::Intersect(batch.limit, middle)));
        painted += static_cast<double>(batch.limit.width) * batch.limit.height;
    }
    EXPECT_EQ(painted, W * H - 100 * 80) << "everything else of it is painted";
    // Inside a box that misses the middle it is one part.
    batcher.Build(list, {0, 0, W, 40}, true);
    EXPECT_EQ(Groups(batcher), (std::vector<std::vector<std::size_t>>{{0}, {1}}));
}

TEST(DrawBatcher, OnlyDrawsInsideTheBoxAreKept) {
    DrawList list;
    Frame(list, {{10, 10, 50, 50}, {150, 150, 190, 190}, {20, 20, 60, 60}});
    list.FindVisible();
    DrawBatcher batcher;
    batcher.Build(list, {0, 0, 100, 100}, true);
    EXPECT_EQ(Groups(batcher), (std::vector<std::vector<std::size_t>>{{0}, {1, 3}}));
    for (const DrawBatcher::Batch& batch : batcher.batches()) {
        EXPECT_LE(batch.limit.x + batch.limit.width, 100);
        EXPECT_LE(batch.limit.y + batch.limit.height, 100);
    }
    batcher.BuildOne(list, 2, {0, 0, 100, 100}, true);
    EXPECT_TRUE(batcher.batches().empty());
    batcher.BuildOne(list, 3, {0, 0, 100, 100}, true);
    EXPECT_EQ(Groups(batcher), (std::vector<std::vector<std::size_t>>{{3}}));
}

}  // namespace
}  // namespace batcher_test
}  // namespace engine
