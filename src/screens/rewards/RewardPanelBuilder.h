#pragma once

struct ScreenContext;

// The gift offer: the box drops onto the card, the skin's sticker and name under it, the open
// button (with its ad badge as last child) and the no-thanks button under the card.
class RewardPanelBuilder {
public:
    static void Build(ScreenContext& context);
};
