/*
 * Maps each ad format to its fixed upper-case name; a value outside the enum gives "UNKNOWN".
 */
#include "platform/ads/AdInfo.h"

namespace platform {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::AppOpen: return "APPOPEN";
        case AdFormat::Banner: return "BANNER";
        case AdFormat::Interstitial: return "INTER";
        case AdFormat::Rewarded: return "REWARDED";
        case AdFormat::Native: return "NATIVE";
    }
    return "UNKNOWN";
}

}  // namespace platform
