/*
 * Pays gold for the first touch on a bag and swaps its body effect for the taken effect, then
 * removes the colliders and keeps the object five seconds more, so that effect has time to show.
 */
#include "round/CoinBag.h"

#include "engine/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "progress/DataManager.h"
#include "round/EffectPlayer.h"
#include "round/GameController.h"
#include "round/RoundLinks.h"

using namespace engine;

void CoinBag::Start() {
    if (mainBody) mainBody->Play();
}

void CoinBag::OnTriggerEnter2D(Collider2D&) {
    // The collider goes at the end of the frame; a second touch in the same step must not pay twice.
    if (taken_) return;
    taken_ = true;
    RoundLinks::Current().PlayOneShot("se_reji");
    if (mainBody) mainBody->gameObject().SetActive(false);
    if (takenFX) {
        takenFX->gameObject().SetActive(true);
        takenFX->Play();
    }
    if (GameController* controller = GameController::Instance(); controller && controller->dataManager) {
        // Both tests are strict: 11 played games with a score of 51 pay 10, while exactly 10 games
        // or exactly 50 points still pay 5.
        bool rich = controller->dataManager->playerData.playedGames > 10 && controller->score > 50;
        controller->AddGold(rich ? 10 : 5);
    }
    for (Collider2D* collider : gameObject().GetComponents<Collider2D>()) Destroy(collider);
    StartSequence(DestroyLater());
}

Sequence CoinBag::DestroyLater() {
    co_await Wait::Seconds(5);
    Destroy(&gameObject());
}
