/*
 * Starts a gold flight and runs the landing callback at most once, whether the flight or a timed
 * fallback reports first; without a UIController it runs at once.
 */
#include "screens/GoldFlight.h"

#include <memory>

#include "engine/Component.h"
#include "engine/Sequence.h"
#include "ui/UIController.h"

using namespace engine;

namespace {

// Takes the callback by value: the coroutine resumes after Fly has returned, when a reference to
// its local would dangle.
Sequence LandAnyway(std::function<void()> land) {
    co_await Wait::Seconds(GoldFlight::kLatestLanding);
    land();
}

}  // namespace

void GoldFlight::Fly(Component& owner, Transform& from, Transform& to, std::function<void()> landed) {
    // The flag is shared because the lambda is copied; a bool captured by value would let each
    // copy call landed.
    auto done = std::make_shared<bool>(false);
    auto once = [done, landed = std::move(landed)] {
        if (*done) return;
        *done = true;
        if (landed) landed();
    };
    UIController* ui = UIController::Current();
    if (!ui) return once();
    ui->SpawnGold(from, to, 1, 10, once);
    owner.StartSequence(LandAnyway(once));
}
