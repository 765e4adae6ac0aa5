#include "scenes/GameScenes.h"

#include "engine/World.h"
#include "scenes/GameplayScene.h"
#include "scenes/InterfaceBuilder.h"
#include "scenes/LoadingScene.h"

void GameScenes::Register() {
    LoadingScene::Register();
    engine::World::Current().RegisterScene("Gameplay", [] {
        GameplayScene scene = GameplayScene::Build();
        InterfaceBuilder::Build(scene);
    });
}
