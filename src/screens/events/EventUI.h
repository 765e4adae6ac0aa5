#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/ui/Sprite.h"
#include "progress/EventData.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine
struct ItemData;

// One mission of the event screen: what to reach, how far along the player is, the reward, and
// the go / claim / claimed states.
class EventUI : public engine::Component {
public:
    int id = 0;                                 // the mission shown
    engine::ui::Text* detailTxt = nullptr;      // scene
    engine::ui::Text* fillAmountTxt = nullptr;  // scene
    engine::ui::Image* processBar = nullptr;    // scene: filled 0..1
    engine::ui::Image* rewardIcon = nullptr;    // scene: the coin as designed, or the skin
    engine::ui::Button* claimBtn = nullptr;     // scene
    engine::ui::Button* goBtn = nullptr;        // scene
    engine::GameObject* checkIcon = nullptr;    // scene: shown once claimed
    engine::ui::Text* rewardName = nullptr;     // scene: the gold amount or the skin's name
    engine::ui::SpritePtr coinSprite;           // scene: the reward icon of gold missions
    engine::GameObject* coinOrigin = nullptr;   // set by the screen: where paid coins start, over everything
    std::string season;                         // set by the screen: "halloween" or "christmas", for the trace
    bool hasDoneEvent = false;

    void SetData(const BaseEventData& mission);
    void OnBtnClaimClicked(const BaseEventData& mission);
    void OnBtnGoClicked(EventType eventType);

    // "Reach total of 300 scores." / "Reach 100 scores in one run."
    static std::string Description(const BaseEventData& mission);
    // The progress counter of the mission's kind, or 0 when there is none.
    static int Progress(const BaseEventData& mission);
    // The catalogue item a skin mission names, or null (also for gold missions).
    static const ItemData* RewardItem(const BaseEventData& mission);
    static bool IsClaimed(int missionId);

private:
    void ShowReward(const BaseEventData& mission);
    void ShowProgress(const BaseEventData& mission);
    void ShowButtons(const BaseEventData& mission);
    void Deliver(const BaseEventData& mission);
    static std::string RewardTrace(const BaseEventData& mission);

    int reportedMissing_ = 0;  // the mission whose missing item was last logged
};
