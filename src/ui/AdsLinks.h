#pragma once
#include <functional>

// What the interface asks of the ad controller beyond the round's gate: the bottom banner's state
// and the collapsible banner. The ad controller (or a test) fills them; unset hooks do nothing.
struct AdsLinks {
    std::function<bool()> isBannerShown;  // unset: no banner
    std::function<void()> showCollapse;   // unset: nothing

    bool IsBannerShown() const { return isBannerShown && isBannerShown(); }
    void ShowCollapse() const {
        if (showCollapse) showCollapse();
    }

    static AdsLinks& Current() {
        static AdsLinks links;
        return links;
    }
};
