/*
 * Works through a list of texture jobs, one slice per call of Make. A change of round empties the
 * list, and the first call that finds the home screen idle collects a new one. The slice then runs
 * jobs from next_ onwards inside an open texture budget and stops at the job the budget cuts
 * short. Jobs hold Refs, since their objects may be gone by the time their turn comes.
 */
#include "scenes/RunArtAhead.h"

#include "engine/GameObject.h"
#include "engine/TextureBudget.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/WorldDrawer.h"
#include "engine/render/skeleton/SkeletonAnimation.h"
#include "engine/ui/ArtAhead.h"
#include "engine/ui/RectTransform.h"
#include "progress/ItemData.h"
#include "round/AnimationPlayer.h"
#include "round/Block.h"
#include "round/Character.h"
#include "round/GameController.h"
#include "round/TextLabel.h"
#include "screens/ScreenArtAhead.h"
#include "ui/HomeScreenPanel.h"
#include "ui/UIController.h"

namespace {
// Gives null for a null player as well as for an object without a skeleton, so callers need to
// test only the result.
engine::SkeletonAnimation* SkeletonOf(const AnimationPlayer* player) {
    return player ? player->gameObject().GetComponent<engine::SkeletonAnimation>() : nullptr;
}

bool HomeIdles(const GameController& controller) {
    const UIController* ui = UIController::Current();
    return !controller.started && ui && ui->homeScreenPanel && ui->homeScreenPanel->IsShowing();
}
}  // namespace

// The order of collecting is the order of making: the run's display first, then the world drawers,
// then the gift skins.
void RunArtAhead::Collect(const GameController& controller) {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return;
    // The display over a run: the score's parent.
    if (controller.scoreText) {
        if (engine::Transform* hud = controller.scoreText->gameObject().transform().parent()) {
            if (auto* rect = hud->gameObject().GetComponent<engine::ui::RectTransform>()) jobs_.push_back({rect, {}, {}, {}});
        }
    }
    for (engine::WorldDrawer* drawer : world->FindObjectsOfType<engine::WorldDrawer>(true)) {
        jobs_.push_back({{}, drawer, {}, {}});
    }
    // A gift puts one of these skins on the cat or on every block: which one is only drawn at the pickup.
    engine::SkeletonAnimation* cat = controller.character ? SkeletonOf(controller.character->anim) : nullptr;
    // One block stands for all of them: the loop stops at the first that has a skeleton, so a
    // block skin becomes one job, not one per block. If none has a skeleton, this stays null and
    // block skins are left out.
    engine::SkeletonAnimation* block = nullptr;
    for (const engine::Ref<Block>& each : controller.blocks) {
        if (each && (block = SkeletonOf(each->anim))) break;
    }
    for (const ItemData* item : controller.EligibleRewardSkins()) {
        engine::SkeletonAnimation* wearer = item->type == ItemType::PlayerSkin ? cat : block;
        if (wearer) jobs_.push_back({{}, {}, wearer, item->name});
    }
}

bool RunArtAhead::Make(engine::Renderer& renderer, double seconds) {
    GameController* controller = GameController::Instance();
    // Another controller, or none, drops the old jobs and the position in them together; next_
    // means nothing without its own list.
    if (controller_.Get() != controller) {
        controller_.Reset(controller);
        collected_ = false;
        jobs_.clear();
        next_ = 0;
    }
    engine::Camera* camera = engine::Camera::main();
    // These cases also answer false, but leave collected_ and next_ alone, so a later call for the
    // same round goes on where it stopped.
    if (!controller || !camera || !renderer.rasterizes()) return false;
    // Only an idle home screen: a run or a screen on top has frames of its own to draw.
    if (!HomeIdles(*controller)) return !collected_ || next_ < jobs_.size();
    if (!collected_) {
        Collect(*controller);
        collected_ = true;
    }
    engine::WorldDrawContext context{renderer, engine::SpriteCache::Shared(),
                                     camera->View(renderer.width(), renderer.height())};
    // The loop below leaves only by its condition or by break, so Close is reached after every
    // Open. An early return in between would leave the budget open.
    engine::TextureBudget::Open(seconds);
    while (next_ < jobs_.size()) {
        const Job& job = jobs_[next_];
        // Collect sets one handle per job, so the live one tells its kind. If its object is gone,
        // no branch runs and the job counts as done.
        if (engine::ui::RectTransform* interface = job.interface.Get()) {
            engine::ui::ArtAhead::Make(*interface, renderer, ScreenArtAhead::AppearScale);
        } else if (engine::SkeletonAnimation* skeleton = job.skeleton.Get()) {
            skeleton->MakeSkinTextures(context, job.skin);
        } else if (engine::WorldDrawer* drawer = job.drawer.Get()) {
            drawer->MakeTextures(context);
        }
        if (engine::TextureBudget::skipped()) break;  // the budget ran out: this job again next time
        ++next_;
    }
    engine::TextureBudget::Close();
    // With 10 jobs and the budget spent during the fourth, next_ stays 3 and the answer is true;
    // after the last job it is 10 and the answer is false.
    return next_ < jobs_.size();
}
