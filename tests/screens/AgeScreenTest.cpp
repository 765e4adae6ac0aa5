// The age gate at start-up: shown to a fresh player when the remote switch asks, answered once.
#include "engine/render/skeleton/SkeletonGraphic.h"
#include "engine/ui/RectTransform.h"
#include "screens/age/AgePanel.h"
#include "scenes/GameplayScene.h"
#include "scenes/InterfaceBuilder.h"
#include "shell/ShellFixture.h"
#include "ui/UIController.h"

using namespace engine;

namespace {

class AgeScreenTest : public ShellFixture {
protected:
    // The interface with the remote "RestrictedAge" switch as given.
    void BuildWith(bool restricted) {
        scene = GameplayScene::Build();
        ui = InterfaceBuilder::Build(scene, {});
        ui.controller->restrictedAge = [restricted] { return restricted; };
        Frames(2);
    }
    AgePanel& Gate() { return *static_cast<AgePanel*>(ui.controller->agePanel); }
};

TEST_F(AgeScreenTest, AFreshPlayerAnswersOnceAndNeverSeesItAgain) {
    BuildWith(true);
    ASSERT_TRUE(Gate().IsShowing());
    Seconds(2.2f);
    EXPECT_EQ(Gate().cat->rectTransform().anchoredPosition().x, 0.f) << "the cat has walked in";
    Click(Gate().increaseBtn);
    Click(Gate().confirmBtn);
    EXPECT_EQ(ads.interstitials, 1);
    EXPECT_FALSE(Gate().IsShowing()) << "no ad available: the gate closes on the answer";
    EXPECT_EQ(DataManager::Instance().preferences().GetInt("Age", 0), 19);

    // The next visit (the scene is rebuilt after every run) with the switch still on.
    SceneManager::RegisterScene("empty", [] {});
    SceneManager::LoadScene("empty");
    Frames(1);
    BuildWith(true);
    EXPECT_FALSE(Gate().IsShowing());
}

TEST_F(AgeScreenTest, NoGateWhenTheSwitchIsOff) {
    BuildWith(false);
    EXPECT_FALSE(Gate().IsShowing());
}

}  // namespace
