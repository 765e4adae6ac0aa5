#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Prefab.h"
#include "engine/Sequence.h"
#include "engine/ui/Sprite.h"
#include "ui/BasePanel.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine
class DataManager;
class EventUI;
struct BaseEventData;

// The seasonal event: the season's banner and backdrop, how long it still runs, and one row per
// mission. Rows are made the first time the screen opens and refilled every second while it is open.
class EventPanel : public BasePanel {
public:
    // Scene.
    engine::Prefab eventTemplate;                   // a row (an EventUI)
    engine::GameObject* eventTranform = nullptr;    // the rows' container
    engine::ui::Button* closeBtn = nullptr;
    engine::ui::Text* countDownText = nullptr;
    engine::GameObject* halloweenBanner = nullptr;
    engine::GameObject* christmasBanner = nullptr;
    engine::ui::Image* background = nullptr;
    engine::ui::SpritePtr halloweenEventBG;
    engine::ui::SpritePtr christmasEventBG;
    engine::GameObject* noEventNotice = nullptr;    // optional: says so when no season runs
    engine::GameObject* coinOrigin = nullptr;       // optional: the paid coins' start, over everything

    std::vector<EventUI*> events;
    DataManager* dataManager = nullptr;
    bool halloween = false;
    bool christmas = false;

    void Awake() override;
    void Update() override;
    void Show() override;
    void Hide() override;

    // Writes the countdown every second and refreshes the rows with it; restarts when called again.
    void SetCountDown(std::int64_t target, bool isEvent);
    // Some row is done and not yet claimed.
    bool CheckEventFinishCanClaim() const;
    void OnBtnCloseClicked();

    // "Event ends in: 2d 3h 5m" (minutes rounded up by one) or "Event has ended.".
    static std::string CountDownLabel(std::int64_t target, std::int64_t now, bool isEvent);

private:
    // Everything Show does after opening: season, countdown, banners, rows.
    void Refresh();
    void RefreshRows();
    std::vector<BaseEventData> Missions() const;
    engine::Sequence CountDown(std::int64_t target, bool isEvent);

    engine::SequenceHandle countDown_;
};
