#pragma once
#include "ads/NativeAdData.h"
#include "engine/Component.h"

// A placeholder element in which a native ad is shown: when it becomes active it waits for the
// ad controller (and, if asked, for the banner) and then asks for an ad; when it goes inactive it
// gives its ad back.
class NativeAdItem : public engine::Component {
public:
    NativeAdData data;        // the ad shown in it (id 0 before the first)
    bool waitBanner = false;  // set in the scene: wait until the banner has been shown
    bool adLoaded = false;    // an ad was placed in it

    int Id() const { return data.id; }
    void ShowNative(const NativeAdData& ad);

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Sequence AskWhenReady();
};
