/*
 * Keeps the installed gate, with a built-in one as fallback.
 */
#include "round/AdsGate.h"

namespace {
AdsGate noAds;
AdsGate* installed = nullptr;
}  // namespace

AdsGate& AdsGate::Current() { return installed ? *installed : noAds; }

void AdsGate::Set(AdsGate* gate) { installed = gate; }
