#include "scenes/DecorOnTower.h"

#include "engine/GameObject.h"
#include "engine/World.h"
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
}
