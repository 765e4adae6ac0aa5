#pragma once

namespace engine {

// While one is open, new components wait with Awake/OnEnable until the outermost scope closes,
// so a builder can wire fields first. Scene loads and Instantiate open one.
class BuildScope {
public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

}  // namespace engine
