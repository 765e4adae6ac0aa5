/*
 * Shows the challenge kinds as pages of level buttons and moves the camera as the screen opens and
 * closes. The first complete Init creates the pages; later showings only refresh the same buttons,
 * so newly unlocked levels appear. There are two ways out: Hide returns to the home screen,
 * CloseForRun leaves it hidden for the run.
 */
#include "screens/challenges/ChallengePanel.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "round/Character.h"
#include "round/GameController.h"
#include "round/RoundLinks.h"
#include "round/SoundController.h"
#include "screens/challenges/ChallengeButton.h"
#include "ui/HomeScreenPanel.h"
#include "ui/PageSwiper.h"
#include "ui/TopbarPanel.h"
#include "ui/UIController.h"

using namespace engine;

namespace {
// Looks at direct children only and returns the first match, or null.
GameObject* ChildNamed(GameObject& parent, const char* name) {
    for (Transform* child : parent.transform().children()) {
        if (child->gameObject().name == name) return &child->gameObject();
    }
    return nullptr;
}
}  // namespace

const char* ChallengePanel::KindName(int type) {
    switch (type) {
        case 1: return "Space";
        case 2: return "Crows";
        case 3: return "Ghosts";
        default: return "Spikes";
    }
}

void ChallengePanel::Awake() {
    if (!pageItem) pageItem = gameObject().GetComponentInChildren<PageSwiper>(true);
    if (closeBtn) {
        closeBtn->onClick.AddListener([this] {
            RoundLinks::Current().PlayOneShot(SoundController::BTN_TAP);
            Hide();
        });
    }
}

// The back key closes the screen as the close button does.
void ChallengePanel::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) {
        RoundLinks::Current().PlayOneShot(SoundController::BTN_TAP);
        Hide();
    }
}

void ChallengePanel::Show() {
    BasePanel::Show();
    GameController* controller = GameController::Instance();
    // Without a character the height counts as 0. The camera goes cameraDrop below the cat: a cat
    // at 1.5 and a drop of 4 give -2.5.
    float catHeight = controller && controller->character ? controller->character->transform().position().y : 0.f;
    MoveCamera(catHeight - cameraDrop, 0.5f);
    if (UIController* ui = UIController::Current()) {
        if (ui->homeScreenPanel) ui->homeScreenPanel->Hide();
        if (ui->topbarPanel) ui->topbarPanel->Hide();
    }
    Init();
}

void ChallengePanel::Hide() {
    BasePanel::Hide();
    MoveCamera(0, 1);
    if (UIController* ui = UIController::Current()) {
        ui->SetNotifiCollectionBtn();
        if (ui->homeScreenPanel) ui->homeScreenPanel->Show();
        if (ui->topbarPanel) ui->topbarPanel->Show();
    }
}

void ChallengePanel::CloseForRun() {
    BasePanel::Hide();
    MoveCamera(0, 0.5f);
}

void ChallengePanel::MoveCamera(float y, float seconds) {
    Camera* camera = Camera::main();
    if (!camera) return;
    // Closing soon after opening would otherwise leave two tweens pulling the camera to different
    // heights.
    Tweens::Kill(&camera->transform());
    Tweens::MoveY(camera->transform(), y, seconds);
}

void ChallengePanel::Init() {
    if (!isFirstTimeInit) return Refresh();
    // A missing reference leaves isFirstTimeInit true, so the next showing tries again. Checking
    // them all before the loop avoids half-built pages.
    if (!tabTrf || !tabPointsTrf || !itemTemplate || !tabTemplate || !tabSelectedPoint) return;
    for (int page = 0; page < kKinds; ++page) {
        GameObject* pageObject = Instantiate(tabTemplate, tabTrf);
        if (GameObject* title = ChildNamed(*pageObject, "Title")) {
            if (auto* text = title->GetComponentInChildren<ui::Text>(true)) text->SetText(KindName(page + 1));
            GameObject* picture = ChildNamed(*title, "Picture");
            auto* image = picture ? picture->GetComponent<ui::Image>() : nullptr;  // the page is built hidden
            // Kinds beyond the end of kindPictures keep the template's picture.
            if (image && page < static_cast<int>(kindPictures.size())) image->SetSprite(kindPictures[page]);
        }
        GameObject* grid = ChildNamed(*pageObject, "Grid");
        if (!grid) grid = pageObject;
        for (int level = 0; level < kLevels; ++level) {
            GameObject* object = Instantiate(itemTemplate, grid);
            // Refresh works out kind and level from the position in this list alone, so every page
            // must add exactly kLevels buttons, in order. An item template without a
            // ChallengeButton adds none.
            if (auto* button = object->GetComponent<ChallengeButton>()) buttons.push_back(button);
        }
        // One dot for each page, so the dots match the pages in number and order.
        Instantiate(tabSelectedPoint, tabPointsTrf);
    }
    isFirstTimeInit = false;
    Refresh();
}

void ChallengePanel::Refresh() {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // Pages count from 0, kinds and levels from 1. If kLevels were 10, index 23 would be page
        // 2, which is kind 3, level 4.
        int page = static_cast<int>(i) / kLevels;
        buttons[i]->Init(page + 1, static_cast<int>(i) % kLevels + 1);
    }
}
