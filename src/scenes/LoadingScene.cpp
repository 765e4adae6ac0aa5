/*
 * Builds the start-up screen in code: the service objects first, then the camera, the canvas with
 * its art, and last the controller, which is handed the parts of the screen it drives. Register
 * gives Build to the current world under the scene's name, so the objects are made when the world
 * runs that builder. The settings are fetched once at the top of Build and passed down to the
 * services. Screen elements are made in two steps: Box places a rectangle, then Picture or Label
 * adds the component that draws in it.
 */
#include "scenes/LoadingScene.h"

#include "ads/AdsController.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SvgSpriteSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImGuiOverlay.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/Settings.h"
#include "scenes/SeasonSettings.h"
#include "round/LoadingScenceController.h"
#include "round/SoundController.h"
#include "services/NimboController.h"
#include "services/NoInternetCheck.h"
#include "services/PushNotification.h"
#include "scenes/ReminderTexts.h"
#include "services/RankingController.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::ui::RectTransform;

namespace {

constexpr Color kLoadingCream = Color::Hex(0xfff4e6);
constexpr Color kCocoa = Color::Hex(0x6b4a3e);

// Both anchors take the same point, so size is the box's real size in canvas units and position
// its offset from that point of the parent. With the default anchor, the parent's centre, {0,
// -520} puts the loading bar 520 units below the middle of the canvas.
RectTransform& Box(const char* name, GameObject& parent, Vec2 position, Vec2 size, Vec2 anchor = {0.5f, 0.5f}) {
    auto& rect = RectTransform::Create(name, &parent);
    rect.SetAnchors(anchor, anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

// Keeps the art's proportions unless the caller turns preserveAspect off on the returned image, as
// the bar's track and fill do.
engine::ui::Image& Picture(RectTransform& rect, const char* sprite) {
    auto* image = rect.gameObject().AddComponent<engine::ui::Image>();
    image->SetSprite(engine::SvgSpriteSource::Named(sprite));
    image->preserveAspect = true;
    return *image;
}

engine::ui::Text& Label(RectTransform& rect, const char* text, float size, Color color) {
    auto* label = rect.gameObject().AddComponent<engine::ui::Text>();
    label->SetText(text);
    label->fontSize = size;
    label->color = color;
    label->alignment = engine::ui::TextAnchor::MiddleCenter;
    return *label;
}

// Controllers that live for the whole run of the app.
void BuildServices(const platform::Settings& settings) {
    auto* sound = GameObject::Create("SoundController")->AddComponent<SoundController>();
    sound->dontDestroyOnLoad = true;

    auto* nimbo = GameObject::Create("NimboController")->AddComponent<NimboController>();
    nimbo->defaultParams = NimboController::DefaultParamsFrom(settings);
    nimbo->dontDestroyOnLoad = true;

    FillReminderTexts(*GameObject::Create("PushNotification")->AddComponent<PushNotification>());

    auto* ranking = GameObject::Create("RankingController")->AddComponent<RankingController>();
    ranking->dontDestroyOnLoad = true;

    auto* ads = GameObject::Create("AdsController")->AddComponent<AdsController>();
    ads->ApplySettings(settings);
    ads->dontDestroyOnLoad = true;

    // The immediate-mode pass the ads test overlay draws through, on test devices only.
    GameObject* overlay = GameObject::Create("ImGuiOverlay");
    // The overlay is kept across scene loads by a call on its object, where the controllers above
    // set a flag of their own.
    overlay->AddComponent<engine::ui::ImGuiOverlay>();
    engine::DontDestroyOnLoad(overlay);
}

// The dim layer is the root and the panel its child, so switching the returned object shows or
// hides both. It comes back inactive, so the loading screen starts without it.
GameObject& BuildNoInternetPopup(GameObject& canvas) {
    auto& dim = RectTransform::Create("NoInternetPopup", &canvas);
    dim.Stretch();
    dim.gameObject().AddComponent<engine::ui::Image>()->color = Color{0.24f, 0.17f, 0.2f, 0.45f};
    auto& panel = Box("Panel", dim.gameObject(), {0, 0}, {820, 520});
    auto& panelImage = *panel.gameObject().AddComponent<engine::ui::Image>();
    panelImage.SetSprite(engine::SvgSpriteSource::Named("ui/panel"));
    // Slicing stretches the middle of the sprite and keeps its borders, so the corners hold their
    // shape at 820x520.
    panelImage.type = engine::ui::ImageType::Sliced;
    auto& title = Box("Title", panel.gameObject(), {0, 150}, {700, 90});
    Label(title, "<b>No connection</b>", 64, kCocoa);
    auto& body = Box("Body", panel.gameObject(), {0, -20}, {700, 220});
    Label(body, "Tofu Hop needs the internet to start.\nPlease check your connection.", 42, kCocoa);
    dim.gameObject().SetActive(false);
    return dim.gameObject();
}

}  // namespace

LoadingScene LoadingScene::Build() {
    const platform::Settings& settings = platform::Settings::Shared();
    BuildServices(settings);
    SeasonSettings::Apply();  // the loading music is the season's

    auto* camera = GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    camera->backgroundColor = kLoadingCream;

    auto& root = RectTransform::Create("Canvas", nullptr);
    root.gameObject().AddComponent<engine::ui::Canvas>();
    root.gameObject().AddComponent<engine::ui::CanvasScaler>();
    GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();

    // The background is the canvas's first child and the popup its last, so the art lies over the
    // one and under the other. Keep that order when adding elements.
    auto& background = RectTransform::Create("Background", &root.gameObject());
    background.Stretch();
    background.gameObject().AddComponent<engine::ui::Image>()->color = kLoadingCream;

    auto& cat = Box("Cat", root.gameObject(), {0, 260}, {520, 520});
    Picture(cat, "IconShop/cat_1");
    auto& title = Box("Title", root.gameObject(), {0, -120}, {1000, 200});
    auto& titleText = Label(title, "<b>Tofu Hop</b>", 150, Color::Hex(0xf08a9b));
    titleText.outline = true;
    titleText.outlineColor = Color::White();
    titleText.outlineWidth = 8;

    auto& track = Box("LoadingBar", root.gameObject(), {0, -520}, {760, 60});
    // Track and fill both stretch to the full 760x60 box so that they line up; with proportions
    // kept, either could end up smaller than the box.
    Picture(track, "ui/progress_track").preserveAspect = false;
    auto& fill = Box("Fill", track.gameObject(), {0, 0}, {760, 60});
    auto& fillImage = Picture(fill, "ui/progress_fill");
    fillImage.preserveAspect = false;
    // A filled image shows a share of the sprite instead of squeezing it: an amount of 0.5
    // uncovers 380 of the 760 units. It starts at 0, an empty bar.
    fillImage.type = engine::ui::ImageType::Filled;
    fillImage.fillMethod = engine::ui::FillMethod::Horizontal;
    fillImage.SetFillAmount(0);
    // Anchored to the middle of the track's left edge, so the icon's x is a distance along the
    // bar: 0 is its start and 760 its end. The y of 40 lifts it above the bar's centre line.
    auto& icon = Box("LoadingIcon", track.gameObject(), {0, 40}, {120, 120}, {0, 0.5f});
    Picture(icon, "IconShop/cat_1");
    auto& hint = Box("Hint", root.gameObject(), {0, -640}, {900, 80});
    Label(hint, "Stacking the tofu…", 44, kCocoa);

    auto* check = GameObject::Create("NoInternetCheck")->AddComponent<NoInternetCheck>();
    // The check holds a popup that lives on this scene's canvas, so it goes with the scene instead
    // of being kept like the services.
    check->dontDestroyOnLoad = false;
    check->noInternetPopup = &BuildNoInternetPopup(root.gameObject());

    LoadingScene scene;
    scene.controller = GameObject::Create("LoadingScenceController")->AddComponent<LoadingScenceController>();
    scene.controller->loadingScenceBar = &fillImage;
    scene.controller->loadingIcon = &icon;
    // The ads controller is looked up on each call instead of being captured, so the callbacks
    // hold no pointer to it. With none found, this one answers false and showAppOpen does nothing.
    scene.controller->isAdsInitialized = [] {
        AdsController* ads = AdsController::Find();
        return ads && ads->IsInitialized();
    };
    scene.controller->showAppOpen = [] {
        if (AdsController* ads = AdsController::Find()) ads->ShowAppOpen();
    };
    return scene;
}

// The builder drops the LoadingScene it gets back: the struct is only a handle to the controller,
// and the objects stay in the scene without it.
void LoadingScene::Register() {
    engine::World::Current().RegisterScene(Name, [] { Build(); });
}
