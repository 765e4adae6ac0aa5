#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"

// Opens screens as taps on their home doors would, as soon as the home screen is up and has
// started; then removes itself. The command line's --open. With several names, the home screen
// is looked at for holdSeconds before each opening, and each screen is shown for holdSeconds,
// then closed as its back button would.
class ScreenOpener : public engine::Component {
public:
    std::string screen;  // an --open value: one name, or names separated by commas
    int settleFrames = 3;  // frames the home screen is shown before the tap: its start-up has run
    float holdSeconds = 3;  // real seconds on each screen of a list, and on home before each

    void Update() override;

    // The names of an --open value, in order.
    static std::vector<std::string> Split(const std::string& value);

private:
    int shownFrames_ = 0;
    std::size_t next_ = 0;
    float heldSeconds_ = -1;  // < 0: no screen of the list is open
    float homeSeconds_ = 0;   // the home screen shown since the last screen closed
};
