#pragma once
#include "engine/Signal.h"

namespace platform {

// A multicast event of an ad service.
template <class... Args>
using AdEvent = engine::Signal<Args...>;

}  // namespace platform
