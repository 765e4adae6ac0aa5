#pragma once
#include "engine/Signal.h"

namespace engine::ui {

// The engine's signal under the interface toolkit's listener names (button.onClick.AddListener).
template <class... Args>
class Signal : public engine::Signal<Args...> {
public:
    using Base = engine::Signal<Args...>;
    using typename Base::Listener;

    int AddListener(Listener listener) { return Base::Add(std::move(listener)); }
    void RemoveListener(int id) { Base::Remove(id); }
    void RemoveAllListeners() { Base::RemoveAll(); }
    std::size_t listenerCount() const { return Base::size(); }
};

}  // namespace engine::ui
