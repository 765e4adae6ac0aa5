#include "engine/TextureBudget.h"

namespace engine {

void TextureBudget::Open(double seconds) {
    open_ = true;
    skipped_ = false;
    madeOne_ = false;
    deadline_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

bool TextureBudget::Close() {
    open_ = false;
    bool skipped = skipped_;
    skipped_ = false;
    return skipped;
}

bool TextureBudget::open() { return open_; }

bool TextureBudget::Allow() {
    if (!open_) return true;
    // The first texture of a budget is always made, so slice after slice gets somewhere.
    if (!madeOne_ || Clock::now() < deadline_) {
        madeOne_ = true;
        return true;
    }
    skipped_ = true;
    return false;
}

}  // namespace engine
