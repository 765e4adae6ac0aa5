/*
 * Keeps entries sorted by creation order so that lookups can use binary search. Remove only blanks
 * an entry, which leaves positions intact for a running ForEach; the holes are erased once no pass
 * is under way. Operations that move existing entries bump shifts_, which tells ForEach to find
 * its place again.
 */
#include "engine/ComponentList.h"

#include <algorithm>

namespace engine {

std::size_t ComponentList::Find(unsigned long long order) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), order,
                               [](const Entry& entry, unsigned long long key) { return entry.order < key; });
    return static_cast<std::size_t>(it - entries_.begin());
}

void ComponentList::Add(Component& component, unsigned long long order) {
    // New components come last: the common case appends.
    if (entries_.empty() || entries_.back().order < order) {
        entries_.push_back({order, &component});
        return;
    }
    std::size_t at = Find(order);
    if (at < entries_.size() && entries_[at].order == order) {
        // The same order is still present, perhaps as a hole: it is refilled in place, and nothing
        // shifts.
        if (!entries_[at].component) --holes_;
        entries_[at].component = &component;
        return;
    }
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), Entry{order, &component});
    ++shifts_;
}

void ComponentList::Remove(unsigned long long order) {
    std::size_t at = Find(order);
    if (at >= entries_.size() || entries_[at].order != order || !entries_[at].component) return;
    entries_[at].component = nullptr;
    ++holes_;
    if (passes_ == 0) CompactIfSparse();
}

bool ComponentList::Contains(unsigned long long order) const {
    std::size_t at = Find(order);
    return at < entries_.size() && entries_[at].order == order && entries_[at].component;
}

void ComponentList::CompactIfSparse() {
    // Erasing waits until a quarter of the entries are holes: with 8 entries, one hole stays and
    // two trigger it.
    if (holes_ == 0 || holes_ * 4 < entries_.size()) return;
    std::erase_if(entries_, [](const Entry& entry) { return !entry.component; });
    holes_ = 0;
    ++shifts_;
}

}  // namespace engine
