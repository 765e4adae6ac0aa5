#pragma once
#include <string>
#include <vector>

namespace engine::ui {

// Keyboard text for the focused input field. The front end feeds SDL's text events
// (SDL_TEXTINPUT) with Feed, editing keys (repeats included) with FeedKey, Ctrl+V with FeedPaste
// and Return and Escape presses with FeedSubmit and FeedCancel; it turns SDL text input on while
// wanted() is true.
class TextInput {
public:
    enum class Kind { Text, Backspace, Submit, Delete, Left, Right, Home, End, Paste, Cancel };
    struct Edit {
        Kind kind;
        std::string text;
    };

    static void Feed(std::string utf8);
    static void FeedBackspace();
    static void FeedSubmit();
    // Delete, Left, Right, Home or End.
    static void FeedKey(Kind key);
    static void FeedPaste(std::string utf8);
    static void FeedCancel();
    // The edits since the last call, oldest first.
    static std::vector<Edit> Take();
    static void Clear();

    // True while an input field has the focus.
    static bool wanted();
    static void SetWanted(bool wanted);
};

}  // namespace engine::ui
