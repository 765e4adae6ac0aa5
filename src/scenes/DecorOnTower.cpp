#include "scenes/DecorOnTower.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/HomeScreenPanel.h"

using namespace engine;

void DecorOnTower::Start() {
    if (!tower) return;
    auto* home = World::Current().FindObjectOfType<HomeScreenPanel>(true);
    if (!home || !IsLive(home->plate)) return;
    // The plate's rim is drawn a little below its box top; sinking the tower by that much makes
    // the bottom block sit in the plate instead of hovering over it.
    float plateTop = home->plate->bounds().max().y - 0.12f * home->plate->bounds().size.y;
    float shift = towerBottom - plateTop;
    for (SpriteRenderer* decor : {home->BG, home->table, home->plate, home->towel}) {
        if (!IsLive(decor)) continue;
        Transform& place = decor->transform();
        Vec3 at = place.position();
        place.SetPosition({at.x, at.y + shift, at.z});
        place.SetParent(tower, true);
    }
    SoftenWallTop(home->BG);
}

void DecorOnTower::SoftenWallTop(SpriteRenderer* wall) {
    if (!IsLive(wall)) return;
    // A band of clouds over the wall's top edge, so the kitchen melts into the sky above it.
    Bounds box = wall->bounds();
    GameObject* band = GameObject::Create("CloudBand", &wall->gameObject());
    band->transform().SetPosition({box.center.x, box.max().y - 0.2f, 0});
    auto* clouds = band->AddComponent<SpriteRenderer>();
    clouds->sprite = SpriteCache::Shared().FromSvgText("decor/cloud_bank", CloudBankSvg());
    clouds->size = {box.size.x, cloudBandHeight};
    clouds->sortingOrder = wall->sortingOrder;
}

std::string DecorOnTower::CloudBankSvg() {
    // Puffs along the top, solid white in the middle, fading out into the wall below.
    std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='648' height='160' viewBox='0 0 648 160'>"
        "<defs><linearGradient id='f' x1='0' y1='0' x2='0' y2='1'>"
        "<stop offset='0' stop-color='#ffffff' stop-opacity='0.95'/>"
        "<stop offset='1' stop-color='#ffffff' stop-opacity='0'/></linearGradient></defs>"
        "<rect x='0' y='70' width='648' height='90' fill='url(#f)'/>";
    const int puffs[][3] = {{20, 62, 34}, {78, 52, 42}, {140, 66, 30}, {196, 48, 44}, {262, 62, 34},
                            {318, 50, 40}, {380, 64, 32}, {438, 46, 46}, {504, 60, 36}, {562, 52, 40},
                            {624, 62, 34}};
    for (const auto& p : puffs) {
        svg += "<circle cx='" + std::to_string(p[0]) + "' cy='" + std::to_string(p[1]) + "' r='" +
               std::to_string(p[2]) + "' fill='#ffffff' fill-opacity='0.95'/>";
    }
    svg += "<rect x='0' y='60' width='648' height='14' fill='#ffffff' fill-opacity='0.95'/></svg>";
    return svg;
}
