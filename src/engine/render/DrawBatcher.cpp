#include "engine/render/DrawBatcher.h"

namespace engine {

int DrawBatcher::Limits(const DrawList::Command& command, const RectInt& within, bool cull, RectInt areas[4],
                        RectInt limits[4]) {
    const RectInt& shown = cull ? command.visible : command.box;
    // The same limit for every draw of a box unless a draw has its own, or later opaque draws hide
    // part of it: more draws then share a batch.
    RectInt limit = command.clipped ? DrawList::Intersect(command.clip, within) : within;
    if (shown != command.box) limit = DrawList::Intersect(limit, shown);
    RectInt parts[4];
    int count = DrawList::Around(shown, cull ? command.hidden : RectInt{}, parts);
    if (count == 1 && parts[0] == shown) {
        areas[0] = DrawList::Intersect(shown, within);
        limits[0] = limit;
        return DrawList::IsEmpty(areas[0]) ? 0 : 1;
    }
    // Around what later draws hide in its middle: a scissor for each part that shows.
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        areas[kept] = DrawList::Intersect(parts[i], within);
        limits[kept] = DrawList::Intersect(limit, parts[i]);
        if (!DrawList::IsEmpty(areas[kept])) ++kept;
    }
    return kept;
}

void DrawBatcher::Build(const DrawList& list, const RectInt& within, bool cull) {
    batches_.clear();
    joined_.clear();
    const auto& commands = list.commands();
    for (std::size_t i = 0; i < commands.size(); ++i) Add(commands[i], i, within, cull, cull);
    Gather();
}

void DrawBatcher::BuildOne(const DrawList& list, std::size_t index, const RectInt& within, bool cull) {
    batches_.clear();
    joined_.clear();
    Add(list.commands()[index], index, within, cull, false);
    Gather();
}

void DrawBatcher::Add(const DrawList::Command& command, std::size_t i, const RectInt& within, bool cull, bool join) {
    RectInt areas[4], limits[4];
    int parts = Limits(command, within, cull, areas, limits);
    for (int part = 0; part < parts; ++part) AddPart(command, i, areas[part], limits[part], cull, join);
}

void DrawBatcher::AddPart(const DrawList::Command& command, std::size_t i, const RectInt& area, const RectInt& limit,
                          bool cull, bool join) {
    bool opaque = command.opaque && cull;
    std::size_t target = batches_.size();
    if (!command.clear && join) {
        // Back over the batches this draw would be moved before, while none of them touches its pixels.
        for (std::size_t b = batches_.size(); b-- > 0 && batches_.size() - b <= kLookBack;) {
            const Batch& batch = batches_[b];
            if (!batch.clear && batch.texture == command.texture && batch.sdlTexture == command.sdlTexture &&
                batch.opaque == opaque && batch.limit == limit) {
                target = b;
                break;
            }
            if (!DrawList::IsEmpty(DrawList::Intersect(batch.area, area))) break;
        }
    }
    if (target == batches_.size()) {
        Batch batch;
        batch.clear = command.clear;
        batch.texture = command.texture;
        batch.sdlTexture = command.sdlTexture;
        batch.opaque = opaque;
        batch.limit = limit;
        batch.area = area;
        batches_.push_back(batch);
    } else {
        batches_[target].area = DrawList::Union(batches_[target].area, area);
    }
    ++batches_[target].count;
    joined_.push_back({i, target});
}

void DrawBatcher::Gather() {
    // Each batch's commands side by side, in recorded order.
    std::size_t next = 0;
    for (Batch& batch : batches_) {
        batch.first = next;
        next += batch.count;
        batch.count = 0;
    }
    members_.resize(next);
    for (const auto& [command, batch] : joined_) {
        Batch& b = batches_[batch];
        members_[b.first + b.count++] = command;
    }
}

}  // namespace engine
