#include "scenes/GameScenes.h"

#include "ads/AdsController.h"
#include "engine/World.h"
#include "round/RoundLinks.h"
#include "scenes/GameplayScene.h"
#include "scenes/InterfaceBuilder.h"
#include "scenes/LoadingScene.h"
#include "services/NimboController.h"
#include "ui/AdsLinks.h"

namespace {
// The interface asks the ad controller about the banner and the collapsible ad through these.
void LinkInterfaceToAds() {
    AdsLinks& links = AdsLinks::Current();
    links.isBannerShown = [] {
        AdsController* ads = AdsController::Find();
        return ads && ads->IsBannerShown();
    };
    links.showCollapse = [] {
        if (AdsController* ads = AdsController::Find()) ads->ShowCollapse();
    };
}

// The round's analytics events go to the cloud services controller.
void LinkRoundToServices() {
    RoundLinks::Current().trackEvent = [](const std::string& event, const std::string& parameter,
                                          const std::string& value) {
        if (auto* nimbo = engine::World::Current().FindObjectOfType<NimboController>()) {
            nimbo->TrackEvent(event, parameter, value);
        }
    };
}
}  // namespace

void GameScenes::Register() {
    LinkInterfaceToAds();
    LinkRoundToServices();
    LoadingScene::Register();
    engine::World::Current().RegisterScene("Gameplay", [] {
        GameplayScene scene = GameplayScene::Build();
        InterfaceBuilder::Build(scene);
    });
}
