#include "scenes/GameScenes.h"

#include "ads/AdsController.h"
#include "engine/World.h"
#include "scenes/GameplayScene.h"
#include "scenes/InterfaceBuilder.h"
#include "scenes/LoadingScene.h"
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
}  // namespace

void GameScenes::Register() {
    LinkInterfaceToAds();
    LoadingScene::Register();
    engine::World::Current().RegisterScene("Gameplay", [] {
        GameplayScene scene = GameplayScene::Build();
        InterfaceBuilder::Build(scene);
    });
}
