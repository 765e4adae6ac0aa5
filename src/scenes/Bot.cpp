#include "scenes/Bot.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/MainThreadDispatcher.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "round/Block.h"
#include "round/Character.h"
#include "round/FailPopup.h"
#include "round/GameController.h"
#include "round/Spawner.h"
#include "engine/physics/CircleCollider2D.h"
#include "screens/win/WinPanel.h"
#include <algorithm>
#include <vector>
#include "engine/ui/Button.h"
#include "ui/HomeScreenPanel.h"
#include "progress/DataManager.h"
#include "screens/rewards/RewardPanel.h"
#include "ui/UIController.h"

using namespace engine;

namespace {
struct Box {
    float left, right, bottom, top;
};

// The solid (or trigger) box of an object in world units.
bool WorldBox(GameObject& object, bool trigger, Box& out) {
    for (BoxCollider2D* box : object.GetComponents<BoxCollider2D>()) {
        if (box->isTrigger() != trigger) continue;
        Vec3 at = object.transform().position();
        Vec3 scale = object.transform().lossyScale();
        float halfWidth = std::abs(box->size().x * scale.x) / 2;
        float halfHeight = std::abs(box->size().y * scale.y) / 2;
        float x = at.x + box->offset().x;
        float y = at.y + box->offset().y;
        out = {x - halfWidth, x + halfWidth, y - halfHeight, y + halfHeight};
        return true;
    }
    return false;
}

// Rise and fall of a jump: seconds from take-off until the feet pass height on the way up or down.
bool Crossing(float speed, float gravity, float height, bool down, float& seconds) {
    float discriminant = speed * speed - 2 * gravity * height;
    if (discriminant < 0 || gravity <= 0) return false;
    float root = std::sqrt(discriminant);
    seconds = (down ? speed + root : speed - root) / gravity;
    return true;
}
}  // namespace

void Bot::LateUpdate() {
    DriveMenus();
    GameController* controller = GameController::Instance();
    if (mode == BotMode::None || !controller || !controller->started || !controller->character) return;
    bool scoreReached = controller->challengeType == 0 && controller->score >= untilScore;  // a challenge plays to its end
    if (scoreReached || !controller->character->allowJump) return;
    if (mode == BotMode::Random) {
        if (random_.Value() < randomTapsPerSecond * Time::deltaTime()) Tap();
        return;
    }
    if (TapForCrows()) return;
    TapForBlock();
}

bool Bot::ClaimWin() {
    UIController* ui = UIController::Current();
    auto* win = ui ? dynamic_cast<WinPanel*>(ui->winPanel) : nullptr;
    if (!win || !win->IsShowing()) return false;
    bool free = DataManager::Instance().CurLevel() <= 1;
    ui::Button* claim = free ? win->claimBonusBtn : win->claimBtn;
    if (claim && claim->gameObject().activeInHierarchy() && claim->interactable &&
        claim->transform().localScale().x >= 0.99f) {
        claim->Click();
    }
    return true;
}

bool Bot::TapForCrows() {
    GameController& controller = *GameController::Instance();
    if (!controller.spawner || controller.spawner->crows().empty()) return false;
    Character& cat = *controller.character;
    Box catBox;
    if (!WorldBox(cat.gameObject(), false, catBox)) return true;
    float gravity = std::abs(World::Current().physics().gravity().y) * (cat.rb ? cat.rb->gravityScale() : 1);
    float catX = (catBox.left + catBox.right) / 2;
    float halfWidth = (catBox.right - catBox.left) / 2;
    double now = Time::time();

    struct Pass { float enter, exit, top; };
    // Every crow of the pattern flies at the same height and size: read them off one in the air.
    const CircleCollider2D* circle = nullptr;
    float flightY = 0;
    for (const Spawner::CrowFlight& flight : controller.spawner->crows()) {
        GameObject* crow = flight.crow.Get();
        if (!crow || !(circle = crow->GetComponent<CircleCollider2D>())) continue;
        flightY = crow->transform().position().y + circle->offset().y + circle->radius();
        break;
    }
    if (!circle) return true;
    std::vector<Pass> crossings;
    for (const Spawner::CrowFlight& flight : controller.spawner->crows()) {
        if (flight.time <= 0) continue;
        float speed = (flight.to.x - flight.from.x) / flight.time;
        if (speed == 0) continue;
        float reach = halfWidth + circle->radius();
        float elapsed = static_cast<float>(now - flight.startTime);
        float t1 = (catX - reach - flight.from.x) / speed - elapsed;
        float t2 = (catX + reach - flight.from.x) / speed - elapsed;
        Pass crossing{std::min(t1, t2), std::max(t1, t2), flightY};
        if (crossing.exit > 0) crossings.push_back(crossing);
    }
    if (crossings.empty()) return true;
    std::sort(crossings.begin(), crossings.end(), [](const Pass& a, const Pass& b) { return a.enter < b.enter; });

    constexpr float margin = 0.03f;
    float top = crossings.front().top;
    float up = 0, down = 0;
    float height = top + margin - catBox.bottom;
    if (!Crossing(cat.jumpStrength, gravity, height, false, up) || !Crossing(cat.jumpStrength, gravity, height, true, down)) return true;
    // As many crossings as one jump stays above.
    float lastExit = crossings.front().exit;
    for (const Pass& next : crossings) {
        if (next.exit - crossings.front().enter > down - up - 2 * margin) break;
        lastExit = std::max(lastExit, next.exit);
    }
    float earliest = lastExit - down + margin;
    if (earliest <= 1.5f * Time::deltaTime()) Tap();
    return true;
}

HomeScreenPanel* Bot::FindHome() {
    if (!home_) home_ = engine::World::Current().FindObjectOfType<HomeScreenPanel>();
    return home_.Get();
}

void Bot::DriveMenus() {
    GameController* controller = GameController::Instance();
    if (!controller) return;
    if (closeLosePopup && controller->challengeWon && ClaimWin()) {
        // A gift offered on the win is taken below like any other.
    }
    // Every run starts in a fresh scene with a fresh bot: one start per bot, pressed on the home
    // screen once it has been up for a moment, as a player would.
    if (startRuns && !started_ && !controller->started) {
        HomeScreenPanel* home = FindHome();
        if (!home) {
            started_ = true;
            controller->OnStartGame();
        } else if (home->IsShowing() && home->startBtn && (homeSeenAt_ += Time::unscaledDeltaTime()) >= kHomeLook) {
            started_ = true;
            home->startBtn->Click();
        }
    }
    // A skin picked up in the run is offered after it: the free first gift is opened, later ones
    // declined once no thanks shows, so the next run comes.
    UIController* ui = UIController::Current();
    if (RewardPanel* offer = ui ? ui->rewardPanel : nullptr; closeLosePopup && offer && offer->IsShowing()) {
        if (DataManager::Instance().playerData.isFirstTimeOpenGift && offer->claimBtn) offer->claimBtn->Click();
        else if (offer->noThanksBtn && offer->noThanksBtn->gameObject().activeInHierarchy()) offer->noThanksBtn->Click();
        return;
    }
    FailPopup* popup = controller->failPopup;
    if (!popup || !popup->IsShowing()) return;
    if (buyContinue && !askedContinue_ && !controller->hasContinue && popup->continueBtn &&
        popup->continueBtn->activeInHierarchy()) {
        // One press, then the rewarded ad plays out (or fails) before anything else is pressed.
        askedContinue_ = true;
        askedContinueAt_ = Time::unscaledTime();
        popup->OnBtnContinueClicked();
        return;
    }
    if (askedContinue_ && Time::unscaledTime() - askedContinueAt_ < kContinueWait) return;
    if (closeLosePopup && popup->closeBtn && popup->closeBtn->activeInHierarchy()) popup->OnBtnCloseClicked();
}

void Bot::TapForBlock() {
    GameController& controller = *GameController::Instance();
    Block* sliding = nullptr;
    for (auto it = controller.blocks.rbegin(); it != controller.blocks.rend(); ++it) {
        Block* block = it->Get();
        if (block && block->IsSliding() && !block->neutralized) {
            sliding = block;
            break;
        }
    }
    if (!sliding) return;
    if (planned_.Get() != sliding) {
        planned_ = sliding;
        tappedForPlanned_ = false;
        aim_ = Aim::Perfect;
        if (mode == BotMode::Good && random_.Value() > goodChance) {
            aim_ = random_.Value() < 0.5f ? Aim::Normal : Aim::Shaky;
        }
    }
    if (tappedForPlanned_) return;
    float delay = 0;
    if (!JumpDelay(*sliding, aim_, delay)) return;
    // A tap decided now is read in the next frame's update and moves the body in the frame after.
    if (delay <= 1.5f * Time::deltaTime()) {
        tappedForPlanned_ = true;
        Tap();
    }
}

bool Bot::JumpDelay(Block& block, Aim aim, float& delay) const {
    GameController& controller = *GameController::Instance();
    Character& cat = *controller.character;
    Box catBox, solid, hitArea;
    if (!WorldBox(cat.gameObject(), false, catBox) || !WorldBox(block.gameObject(), false, solid) ||
        !WorldBox(block.gameObject(), true, hitArea)) {
        return false;
    }
    float gravity = std::abs(World::Current().physics().gravity().y) * (cat.rb ? cat.rb->gravityScale() : 1);
    float speed = cat.jumpStrength;
    float speedX = block.SlideSpeed();
    if (speedX <= 0) return false;

    float height = solid.top - solid.bottom;
    float slideTop = block.slideGoal().y + height / 2;
    float clear = 0, landSliding = 0;
    if (!Crossing(speed, gravity, slideTop + 0.03f - catBox.bottom, false, clear)) return false;
    Crossing(speed, gravity, slideTop - catBox.bottom, true, landSliding);

    float catX = (catBox.left + catBox.right) / 2;
    float blockX = block.transform().position().x;
    float reach = (hitArea.right - hitArea.left) / 2 + (catBox.right - catBox.left) / 2;
    float distance = std::abs(blockX - catX);
    float untilHit = (distance - reach) / speedX;
    float latest = untilHit - clear - 0.02f;  // later than this the block catches the cat

    if (aim == Aim::Perfect) {
        // Down through the sliding block's top just after it has centred: the cat meets it as it
        // drops onto the tower, and a centred block is a perfect landing.
        float earliest = block.SlideRemaining() + 0.04f - landSliding;
        delay = earliest <= latest ? (earliest + latest) / 2 : latest;
        return true;
    }
    float target = aim == Aim::Normal ? normalDistance : shakyDistance;
    delay = std::min((distance - target) / speedX - landSliding, latest);
    return true;
}

void Bot::Tap() {
    // Fed at the start of the next frame, as a front end feeds its events.
    MainThreadDispatcher::Post([] {
        if (World* world = World::CurrentOrNull()) world->input().FeedTap({0, 0});
    });
    ++taps_;
}
