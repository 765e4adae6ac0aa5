/*
 * Fills one store price row from its two JSON fields.
 */
#include "progress/ShopData.h"

#include "progress/FieldReader.h"

void ShopData::Read(const FieldReader& reader) {
    reader.Read("price", price);
    reader.Read("ad", ad);
}
