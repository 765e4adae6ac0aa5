#pragma once

struct ScreenContext;

// The opening: the box bursts open in a shower of confetti, then the skin pops out in front of
// turning rays, with its name on a ribbon.
class UnlockItemPopupBuilder {
public:
    static void Build(ScreenContext& context);
};
