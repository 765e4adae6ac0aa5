/*
 * Fills catalogue items and daily rewards from JSON and tells whether an unlock rule is a named
 * one.
 */
#include "progress/ItemData.h"

#include "progress/FieldReader.h"

void ItemData::Read(const FieldReader& reader) {
    reader.Read("id", id);
    reader.Read("name", name);
    reader.Read("type", type);
    reader.Read("unlocktype", unlocktype);
    reader.Read("count", count);
    reader.Read("displayname", displayname);
    reader.Read("day", day);
}

// FieldReader casts any whole number to the enum, so values such as 0, 6 or 7 can occur; they
// return false.
bool IsKnownUnlockType(ItemUnlockType type) {
    switch (type) {
        case ItemUnlockType::HighestScore:
        case ItemUnlockType::TotalScore:
        case ItemUnlockType::DailyLogin:
        case ItemUnlockType::Collect:
        case ItemUnlockType::Shop:
        case ItemUnlockType::Event:
            return true;
    }
    return false;
}
