// The leaderboard service's answer (a JSON list of entries), read into the cached leaderboard of the record.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "progress/PlayerData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    nlohmann::json answer = nlohmann::json::parse(text, nullptr, false);
    if (answer.is_discarded()) return 0;
    // As the record caches it: under "leaderboard", with the player's own entry under "ranking".
    nlohmann::json record = {{"leaderboard", answer}, {"ranking", answer.is_array() && !answer.empty() ? answer[0] : answer}};
    std::optional<PlayerData> read = PlayerData::FromJsonText(record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    if (!read) __builtin_trap();
    read->ToJsonText();
    return 0;
}
