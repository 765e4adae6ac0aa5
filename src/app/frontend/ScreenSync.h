#pragma once

namespace frontend {

// The engine's Screen is the front end's record of the play area; the interface toolkit keeps its
// own view of it. This copies size and safe area across after either changes.
class ScreenSync {
public:
    static void ToInterface();
};

}  // namespace frontend
