#pragma once

class FieldReader;

// One store price row ("ShopData"); row i applies while buyShopCount is i.
struct ShopData {
    int price = 0;  // gold for the next random store skin
    int ad = 0;     // gold for watching a rewarded ad in the store

    void Read(const FieldReader& reader);
};
