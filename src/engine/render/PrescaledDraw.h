#pragma once
#include <SDL_render.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

// A large opaque draw that stays where it is (the stretched background): once it has stood still
// for two frames, the pixels it paints are read back and kept in a texture of their own, and from
// then on it is drawn as a 1:1 copy of them, sampled nearest. The same triangles cover the same
// pixels and every pixel gets the very bytes the draw itself gave it, at about half the cost of
// filtering the stretched texture again.
class PrescaledDraw {
public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // The command of list drawn from the kept pixels this frame, or kNone. framed: the frame is
    // drawn into a texture (bars beside it). mayPaint: it may paint the command whole now, to read
    // it back; repaint is then set, and everything under its box must be painted again.
    std::size_t Find(SDL_Renderer* renderer, const DrawList& list, bool framed, bool mayPaint, bool& repaint);
    // The kept pixels and the command's triangles mapped onto them (the command's indices apply).
    SDL_Texture* texture() const { return kept_; }
    const std::vector<SDL_Vertex>& vertices() const { return copy_; }
    // Frees the kept pixels (the renderer is going).
    void Drop();

    // Smallest share of the output a draw must cover to be kept.
    static constexpr int kMinShare = 4;  // a quarter
    // Frames without the draw before its pixels are freed.
    static constexpr int kUnusedFrames = 120;

private:
    struct Key {
        std::uint64_t texture = 0;
        SDL_Texture* sdlTexture = nullptr;
        bool clipped = false;
        RectInt clip;
        RectInt box;
        bool framed = false;
        int width = 0;
        int height = 0;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        bool Matches(const Key& other) const;
    };
    static void Describe(const DrawList& list, const DrawList::Command& command, bool framed, Key& key);
    bool Keep(SDL_Renderer* renderer, const DrawList& list, const DrawList::Command& command);

    Key seen_;          // last frame's candidate
    bool seenValid_ = false;
    Key held_;          // what kept_ holds
    bool holding_ = false;
    Key probe_;         // this frame's candidate (kept between frames: no allocation per frame)
    SDL_Texture* kept_ = nullptr;
    int keptWidth_ = 0;
    int keptHeight_ = 0;
    int unused_ = 0;
    std::vector<SDL_Vertex> copy_;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace engine
