#pragma once
#include <string>

class FieldReader;

enum class ItemType {
    PlayerSkin = 1,  // cat skin
    TofuSkin = 2,    // block skin
};

// Which rule unlocks a catalogue item.
enum class ItemUnlockType {
    HighestScore = 1,  // classic best score above count
    TotalScore = 2,    // classic score total above count
    DailyLogin = 3,    // login day count reaches count
    Collect = 4,       // picked up during a round
    Shop = 5,          // bought with gold in the store
    Event = 8,         // seasonal mission reward
};

// A skin of the catalogue ("ItemData"), or a daily login reward ("DailyGiftData").
struct ItemData {
    int id = 0;                   // unique, never 0; daily list: 1 marks a gold reward
    std::string name;             // skin name, icon name and collection cell name
    ItemType type{};              // 0 when missing
    ItemUnlockType unlocktype{};  // 0 when missing
    int count = 0;                // rule threshold; daily gold: the amount
    std::string displayname;      // shown to the player
    int day = 0;                  // daily list: login day the reward is due on

    void Read(const FieldReader& reader);
};

// One of the six unlock kinds above.
bool IsKnownUnlockType(ItemUnlockType type);
