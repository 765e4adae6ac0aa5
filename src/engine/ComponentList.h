#pragma once
#include <cstddef>
#include <vector>

namespace engine {

class Component;

// Components of one kind the world keeps, in creation order, so a frame pass visits those and no
// others. Entries may be added and removed while a pass runs: a removed entry is skipped, an
// added one is visited when it comes after the pass's position.
class ComponentList {
public:
    // order: the component's creation order, its key in the list.
    void Add(Component& component, unsigned long long order);
    void Remove(unsigned long long order);
    bool Contains(unsigned long long order) const;
    bool empty() const { return entries_.size() == holes_; }
    std::size_t size() const { return entries_.size() - holes_; }

    // Visits the components made before limit (a creation order), in creation order.
    template <class Visit>
    void ForEach(unsigned long long limit, Visit&& visit) {
        ++passes_;
        unsigned long long shiftsSeen = shifts_;
        for (std::size_t i = 0; i < entries_.size();) {
            Entry entry = entries_[i];
            if (entry.order >= limit) break;
            if (entry.component) visit(*entry.component);
            if (shiftsSeen != shifts_) {
                shiftsSeen = shifts_;
                i = Find(entry.order + 1);
            } else {
                ++i;
            }
        }
        if (--passes_ == 0) CompactIfSparse();
    }

private:
    struct Entry {
        unsigned long long order;
        Component* component;  // null: removed
    };
    // The first entry at or after order.
    std::size_t Find(unsigned long long order) const;
    void CompactIfSparse();

    std::vector<Entry> entries_;
    std::size_t holes_ = 0;
    int passes_ = 0;                    // passes under way: entries may not move
    unsigned long long shifts_ = 0;     // moves when entries move to other positions
};

}  // namespace engine
