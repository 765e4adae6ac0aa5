// The packaged game tables, as if a build had shipped a damaged one: the first byte picks the table.
#include <cstddef>
#include <cstdint>
#include <string>

#include "progress/GameTables.h"

// The text after the first byte goes unchanged to the table reader, which fills the rows and may
// leave a message in error. Neither its result nor the message is looked at, so a refused table is
// an ordinary outcome.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string error;
    // The remainder spreads every byte value over the five tables: byte 7 gives 2, the reward
    // rows, and byte 9 gives 4, the default branch.
    switch (data[0] % 5) {
        case 0: {
            std::vector<ItemData> items;
            GameTables::ReadTableText(text, "ItemData.json", items, error);
            for (const ItemData& item : items) IsKnownUnlockType(item.unlocktype);
            break;
        }
        case 1: {
            std::vector<ShopData> rows;
            GameTables::ReadTableText(text, "ShopData.json", rows, error);
            break;
        }
        case 2: {
            std::vector<WindRewardData> rows;
            GameTables::ReadTableText(text, "WinRewardData.json", rows, error);
            break;
        }
        case 3: {
            std::vector<HalloweenEventData> rows;
            GameTables::ReadTableText(text, "EventData.json", rows, error);
            // With its default handler dump throws on invalid UTF-8, which would end the run;
            // replace writes U+FFFD instead.
            for (const auto& row : rows) row.ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
            break;
        }
        default: {
            std::vector<ChristmasEventData> rows;
            GameTables::ReadTableText(text, "ChristmasData.json", rows, error);
            break;
        }
    }
    return 0;
}
