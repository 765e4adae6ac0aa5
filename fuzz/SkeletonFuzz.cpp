// Skeleton files (bones, slots, skins, animations) as shipped in assets/.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/render/skeleton/SkeletonData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::SkeletonData::LoadFromText(text, "fuzz.json");
    return 0;
}
