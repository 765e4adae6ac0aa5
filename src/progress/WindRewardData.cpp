/*
 * Fills one win reward row from its two JSON fields.
 */
#include "progress/WindRewardData.h"

#include "progress/FieldReader.h"

void WindRewardData::Read(const FieldReader& reader) {
    reader.Read("level", level);
    reader.Read("gold", gold);
}
