#pragma once
#include <cstddef>
#include <span>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

// Groups a recorded frame's draws inside one box into as few calls as keep the picture the same:
// a draw joins an earlier batch with the same texture, blending and limit when nothing drawn in
// between touches its pixels, so the tower's blocks, drawn block, face, block, face..., go as
// one call for the blocks and one for each part of the faces.
class DrawBatcher {
public:
    struct Batch {
        bool clear = false;
        std::uint64_t texture = 0;
        SDL_Texture* sdlTexture = nullptr;
        bool opaque = false;   // drawn without blending
        RectInt limit;         // the scissor
        RectInt area;          // every pixel its draws may touch
        std::size_t first = 0; // into members()
        std::size_t count = 0;
    };

    // cull: draws keep only their visible part (DrawList::FindVisible), opaque ones skip blending
    // and draws join batches; else each draw is a batch of its own, drawn whole and blended.
    void Build(const DrawList& list, const RectInt& within, bool cull);
    // One batch of the one command (none when it falls outside within).
    void BuildOne(const DrawList& list, std::size_t index, const RectInt& within, bool cull);
    const std::vector<Batch>& batches() const { return batches_; }
    // The commands of a batch, in the order they were recorded.
    std::span<const std::size_t> members(const Batch& batch) const {
        return {members_.data() + batch.first, batch.count};
    }
    // The parts of within a command may touch, and the scissor each is drawn with: one part, or
    // up to four around what later draws hide in its middle. Returns how many (none: it shows nowhere).
    static int Limits(const DrawList::Command& command, const RectInt& within, bool cull, RectInt areas[4],
                      RectInt limits[4]);

    // How many batches back a draw may join.
    static constexpr std::size_t kLookBack = 16;

private:
    void Add(const DrawList::Command& command, std::size_t index, const RectInt& within, bool cull, bool join);
    void AddPart(const DrawList::Command& command, std::size_t index, const RectInt& area, const RectInt& limit,
                 bool cull, bool join);
    void Gather();

    std::vector<Batch> batches_;
    std::vector<std::pair<std::size_t, std::size_t>> joined_;  // (command, batch)
    std::vector<std::size_t> members_;
};

}  // namespace engine
