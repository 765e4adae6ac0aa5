#pragma once
#include <functional>

namespace engine {
class Component;
class Transform;
}  // namespace engine

// The gold reward's coins: ten coins fly from `from` to the counter `to`, and `landed` runs once
// when the first arrives. A global clear of the tweens (a block hitting the cat during a run)
// would drop the coins in the air, so `landed` also runs when the slowest coin would have
// arrived: the reward is never lost with its coins. The fallback belongs to `owner`.
class GoldFlight {
public:
    static constexpr float kLatestLanding = 2.1f;  // seconds: burst 0.5 s plus the longest flight 1.5 s

    static void Fly(engine::Component& owner, engine::Transform& from, engine::Transform& to,
                    std::function<void()> landed);
};
