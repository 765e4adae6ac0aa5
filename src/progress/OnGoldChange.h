#pragma once
#include "engine/Signal.h"

// The gold change notification: subscribers are called in subscription order, with no arguments.
// A subscriber that belongs to a scene removes itself before the scene goes away.
using OnGoldChange = engine::Signal<>;
