/*
 * Fills a challenge script from a FieldReader, one keyed field at a time.
 */
#include "progress/ChallengeData.h"

#include "progress/FieldReader.h"

void ChallengeData::Read(const FieldReader& reader) {
    reader.Read("id", id);
    reader.Read("blocks", blocks);
    reader.Read("startSide", startSide);
    reader.Read("slideTime", slideTime);
}
