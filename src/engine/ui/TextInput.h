#pragma once
#include <string>
#include <vector>

namespace engine::ui {

// Keyboard text for the focused input field. The front end feeds SDL's text events
// (SDL_TEXTINPUT) with Feed, and Backspace (repeats included) and Return key presses with
// FeedBackspace and FeedSubmit; it turns SDL text input on while wanted() is true.
class TextInput {
public:
    enum class Kind { Text, Backspace, Submit };
    struct Edit {
        Kind kind;
        std::string text;
    };

    static void Feed(std::string utf8);
    static void FeedBackspace();
    static void FeedSubmit();
    // The edits since the last call, oldest first.
    static std::vector<Edit> Take();
    static void Clear();

    // True while an input field has the focus.
    static bool wanted();
    static void SetWanted(bool wanted);
};

}  // namespace engine::ui
