/*
 * Builds the demo picture in one pass: each object is created, given a component and filled in
 * through the pointer AddComponent returns. Nothing is kept here afterwards, so all later movement
 * comes from the components themselves, from the endless tween on the cat and from Scroller, which
 * shifts the pattern's material. Depth is set by sortingOrder alone, from the pattern at -10 up to
 * the confetti at 102, so a new object needs a number that fits between its neighbours.
 */
#include "render/demo/DemoScene.h"

#include <string>

#include "engine/BuildScope.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TiledSpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace demo {

using namespace engine;

namespace {

std::string FixturePath(const char* name) { return std::string(TOFU_SOURCE_DIR) + "/tests/render/fixtures/" + name; }

// Scrolls a material a little every frame.
class Scroller : public Component {
public:
    Vec2 speed{0.15f, 0.1f};  // tiles per second
    void Update() override {
        // Looked up on the same object each frame; without a tiled sprite beside it the component
        // does nothing.
        auto* tiles = GetComponent<TiledSpriteRenderer>();
        // Scaling by deltaTime keeps the speed independent of the frame rate: after 10 seconds the
        // offset has grown by 1.5 tiles across and 1 tile up the other axis.
        if (tiles) tiles->material()->mainTextureOffset = tiles->material()->mainTextureOffset + speed * Time::deltaTime();
    }
};

// The dots span 18 to 42 and 78 to 102 within the 120-pixel tile, so none is cut by an edge and
// the repeats join without a seam.
constexpr const char* DotsSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='120' height='120'>"
    "<rect width='120' height='120' fill='#ffe9c7'/>"
    "<circle cx='30' cy='30' r='12' fill='#ffd59a'/><circle cx='90' cy='90' r='12' fill='#ffd59a'/></svg>";

constexpr const char* ConfettiSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='24'>"
    "<rect x='1' y='1' width='38' height='22' rx='6' fill='#ffffff'/></svg>";

}  // namespace

void BuildRenderDemo(World&) {
    // Lives until the function returns, so it spans the creation of every object below.
    BuildScope scope;
    auto* camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    // Half the visible height: 9.6 gives the 19.2 units that the pattern's size matches.
    camera->orthographicSize = 9.6f;
    camera->backgroundColor = Color::Hex(0xffe9c7);

    auto* pattern = GameObject::Create("Pattern")->AddComponent<TiledSpriteRenderer>();
    pattern->sprite = SpriteCache::Shared().FromSvgText("demo-dots", DotsSvg);
    pattern->size = {10.8f, 19.2f};
    pattern->sortingOrder = -10;
    pattern->gameObject().AddComponent<Scroller>();

    // A table under the tower: a mesh quad with a vertex-colour gradient.
    auto* table = GameObject::Create("Table")->AddComponent<MeshFilter>();
    table->mesh = std::make_shared<Mesh>();
    table->mesh->vertices = {{-5.4f, -9.6f, 0}, {5.4f, -9.6f, 0}, {5.4f, -5.5f, 0}, {-5.4f, -5.5f, 0}};
    // One colour per vertex, in the same order: the two bottom corners are dark, the two top ones
    // light.
    table->mesh->colors = {Color::Hex(0x8a5a3c), Color::Hex(0x8a5a3c), Color::Hex(0xc58b5e), Color::Hex(0xc58b5e)};
    // Two triangles sharing the diagonal from vertex 0 to vertex 2.
    table->mesh->triangles = {0, 1, 2, 0, 2, 3};
    table->gameObject().AddComponent<MeshRenderer>()->sortingOrder = -5;

    auto tofu = SpriteCache::Shared().Get(FixturePath("tofu.svg"));
    for (int i = 0; i < 6; ++i) {
        auto* block = GameObject::Create("Tofu " + std::to_string(i))->AddComponent<SpriteRenderer>();
        block->sprite = tofu;
        block->sortingOrder = i;
        // Even blocks sit left and odd ones right; the last, i = 5, lands at x 0.12, y -4.9 + 5.75
        // = 0.85.
        block->transform().SetPosition({(i % 2 ? 0.12f : -0.12f), -4.9f + i * 1.15f, 0});
    }

    auto* cat = GameObject::Create("Cat")->AddComponent<SpriteRenderer>();
    cat->SetSprite("IconShop/cat_4");
    cat->sortingOrder = 100;
    cat->size = {3, 3};
    cat->transform().SetPosition({0, 2.6f, 0});
    Tweens::MoveY(cat->transform(), 3.1f, 0.6f)->SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);

    auto* sparkle = GameObject::Create("Sparkle")->AddComponent<ParticleSystem>();
    // Placed at the cat's starting point but not attached to it, so the emitter stays put while
    // the cat bobs.
    sparkle->transform().SetPosition({0, 2.6f, 0});
    sparkle->sortingOrder = 101;
    sparkle->settings.looping = true;
    sparkle->settings.duration = 1;
    sparkle->settings.rateOverTime = 25;
    sparkle->settings.emitterSize = {3, 1};
    sparkle->settings.speedMin = 0.5f;
    sparkle->settings.speedMax = 1.5f;
    sparkle->settings.gravity = {0, 0.5f};
    sparkle->settings.startColor = Color::Hex(0xfff27a);
    sparkle->settings.endColor = {1, 0.7f, 0.2f, 0};
    sparkle->settings.startSize = 0.35f;

    auto* confetti = GameObject::Create("Confetti")->AddComponent<ParticleSystem>();
    confetti->transform().SetPosition({0, 6, 0});
    confetti->sortingOrder = 102;
    confetti->sprite = SpriteCache::Shared().FromSvgText("demo-confetti", ConfettiSvg);
    confetti->settings.bursts = {{0.1f, 60}};
    confetti->settings.lifetimeMin = 1.5f;
    confetti->settings.lifetimeMax = 2.5f;
    confetti->settings.speedMin = 3;
    confetti->settings.speedMax = 7;
    confetti->settings.gravity = {0, -6};
    confetti->settings.startSize = confetti->settings.endSize = 0.3f;
    confetti->settings.startColor = Color::Hex(0xff7aa8);
    confetti->settings.endColor = {0.5f, 0.8f, 1, 0.2f};
    confetti->settings.rotationSpeedMin = -360;
    confetti->settings.rotationSpeedMax = 360;
}

}  // namespace demo
