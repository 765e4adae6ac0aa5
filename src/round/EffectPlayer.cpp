/*
 * Keeps a playing flag and a play count that Stop leaves alone.
 */
#include "round/EffectPlayer.h"

void EffectPlayer::Play() {
    playing_ = true;
    ++playCount_;
}

void EffectPlayer::Stop() { playing_ = false; }
