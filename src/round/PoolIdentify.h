#pragma once
#include <memory>

#include "engine/Component.h"

class Pool;

// Marks a copy made by a pool, so it can be given back to that pool.
class PoolIdentify : public engine::Component {
public:
    std::weak_ptr<Pool> pool;  // gone once the pool's SmartPool is
};
