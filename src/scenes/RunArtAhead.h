#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {
class Renderer;
class SkeletonAnimation;
class WorldDrawer;
}  // namespace engine
namespace engine::ui {
class RectTransform;
}
class GameController;

// Makes, in short slices while the home screen idles, the art a run may show before the run
// starts: its heads-up display (score, callouts, pause button), every world drawer of the scene,
// hidden ones too (effects, pickups, the blocks' other looks), and every skin a gift may give the
// cat or the blocks, at the scale the run draws them.
// Nothing is drawn, shown or chosen: the run and its random sequence are as they would be.
class RunArtAhead {
public:
    // Some of the work, bounded by about seconds of texture making; false once it is all done for
    // the current scene's round.
    bool Make(engine::Renderer& renderer, double seconds);

private:
    // An interface subtree's textures, one drawer's, or (skin set) those of a skin its skeleton
    // may wear later.
    struct Job {
        engine::Ref<engine::ui::RectTransform> interface;
        engine::Ref<engine::WorldDrawer> drawer;
        engine::Ref<engine::SkeletonAnimation> skeleton;
        std::string skin;
    };

    void Collect(const GameController& controller);

    engine::Ref<GameController> controller_;  // the round the jobs are for
    bool collected_ = false;
    std::vector<Job> jobs_;
    std::size_t next_ = 0;  // the first job not yet done
};
