#pragma once
#include <SDL_render.h>

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

// One frame's drawing as a list of commands, kept so the next frame can tell which part of the
// picture changed: a command that reappears unchanged, in the same order, paints the same pixels.
class DrawList {
public:
    struct Command {
        bool clear = false;            // a clear to color over the whole output
        SDL_Color color{0, 0, 0, 0};
        std::uint64_t texture = 0;     // the texture's serial (0: flat colour)
        SDL_Texture* sdlTexture = nullptr;
        bool clipped = false;
        RectInt clip;
        int firstVertex = 0;
        int vertexCount = 0;
        int firstIndex = 0;
        int indexCount = 0;
        RectInt box;                   // the output pixels it may touch (clip and output applied)
        double covered = 0;            // pixels its triangles cover
        std::uint64_t hash = 0;
        bool opaque = false;           // every pixel it paints is painted fully opaque
        RectInt solid;                 // pixels it certainly paints opaque (empty unless one opaque rectangle)
        RectInt visible;               // the part of box later solid commands leave showing (see FindVisible)
        RectInt hidden;                // inside visible, what later solid commands paint over all the same
    };

    void Reset(int width, int height);
    void AddClear(SDL_Color color);
    // indices empty: the vertices in order, three a triangle. opaqueTexture: every texel has full
    // alpha. False (nothing kept) when the triangles fall outside the output or the clip.
    bool AddTriangles(std::uint64_t texture, SDL_Texture* sdlTexture, std::span<const SDL_Vertex> vertices,
                      std::span<const int> indices, const RectInt* clip, double covered, bool opaqueTexture = false);

    // Sets what a translucent textured command certainly paints opaque (its texture's opaque inside).
    void SetSolid(std::size_t index, const RectInt& solid) { commands_[index].solid = solid; }
    // Sets each command's visible part: its box less what later solid commands paint over, and
    // the part of the output no solid command paints (what shows of the black a frame starts on).
    // What a command covers of its box is counted in proportion. Returns the pixels covered in all.
    double FindVisible();
    const RectInt& uncovered() const { return uncovered_; }
    // The pixels of box two triangles fill as one axis-aligned rectangle: those lying wholly inside
    // it (empty when the triangles are anything else).
    static RectInt FilledRect(std::span<const SDL_Vertex> vertices, std::span<const int> indices);
    // The pixels of an axis-aligned textured rectangle drawn in full alpha that only texels of
    // texels (of a textureWidth x textureHeight texture) tint, one texel in from its edges (for
    // linear filtering): they come out opaque. Empty unless the texture coordinates follow the axes.
    static RectInt InnerSolid(std::span<const SDL_Vertex> vertices, std::span<const int> indices, int textureWidth,
                              int textureHeight, const RectInt& texels);
    // The parts of visible around hidden (hidden inside visible), at most four.
    static int Around(const RectInt& visible, const RectInt& hidden, RectInt parts[4]);
    // Grows into to a rectangle of pixels into or r covers, larger than either (a stack of blocks:
    // the overlap of their widths over both heights); false when there is none.
    static bool Join(RectInt& into, const RectInt& r);
    // r less the parts of covers that span it across a whole side (so r stays a rectangle).
    static RectInt Uncovered(RectInt r, const std::vector<RectInt>& covers);

    const std::vector<Command>& commands() const { return commands_; }
    const SDL_Vertex* vertices(const Command& command) const { return vertices_.data() + command.firstVertex; }
    const int* indices(const Command& command) const { return indices_.data() + command.firstIndex; }
    int width() const { return width_; }
    int height() const { return height_; }

    // A few boxes holding every pixel that may differ between what previous painted and what
    // this list paints (none when they paint the same picture). Commands are matched in order.
    std::vector<RectInt> Damage(const DrawList& previous) const;
    // True when the two commands paint exactly the same.
    bool Same(const Command& mine, const DrawList& other, const Command& theirs) const;
    // True when this list paints the same draws as previous, in the same order, with the same
    // textures, clips and texture coordinates, every vertex within maxMove pixels of where it was
    // and every colour channel within maxColor of what it was.
    bool SlightChange(const DrawList& previous, float maxMove, int maxColor) const;
    // Draws that are previous's but for lying less than maxMove pixels from where they were
    // (texture, clip, texture coordinates and colours all the same) take previous's vertices back:
    // a slow drift is painted in steps of maxMove rather than at every frame. Draws are matched in
    // order. Returns how many were held.
    int HoldSlightMoves(const DrawList& previous, float maxMove);

    // Rectangles of pixels: empty when width or height is not positive.
    static bool IsEmpty(const RectInt& r) { return r.width <= 0 || r.height <= 0; }
    static RectInt Intersect(const RectInt& a, const RectInt& b);
    static RectInt Union(const RectInt& a, const RectInt& b);
    // Adds r to a few boxes: merged with one it lies near, and never more than kMaxBoxes.
    static void AddBox(std::vector<RectInt>& boxes, RectInt r);
    static constexpr std::size_t kMaxBoxes = 4;
    // The fewest pixels hidden in a command's middle that are left out of it.
    static constexpr double kMinHidden = 2048;

private:
    void Add(Command command);
    // True when mine is theirs but for where its vertices lie (colours within maxColor); move: by
    // how much at most.
    bool Moved(const Command& mine, const DrawList& previous, const Command& theirs, int maxColor, float& move) const;
    void AddJoined(const RectInt& solid);

    int width_ = 0;
    int height_ = 0;
    RectInt uncovered_;
    std::vector<RectInt> covers_;  // kept between frames: no allocation per frame
    std::vector<RectInt> joined_;
    std::vector<Command> commands_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
