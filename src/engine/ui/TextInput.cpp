#include "engine/ui/TextInput.h"

namespace engine::ui {

namespace {
struct State {
    std::vector<TextInput::Edit> edits;
    bool wanted = false;
};
State& state() {
    static State s;
    return s;
}
// Keys pressed with no field to take them must not pile up.
constexpr std::size_t kMaxPending = 256;
void Push(TextInput::Edit edit) {
    if (!state().wanted || state().edits.size() >= kMaxPending) return;
    state().edits.push_back(std::move(edit));
}
}  // namespace

void TextInput::Feed(std::string utf8) { Push({Kind::Text, std::move(utf8)}); }
void TextInput::FeedBackspace() { Push({Kind::Backspace, {}}); }
void TextInput::FeedSubmit() { Push({Kind::Submit, {}}); }
void TextInput::FeedKey(Kind key) { Push({key, {}}); }
void TextInput::FeedPaste(std::string utf8) { Push({Kind::Paste, std::move(utf8)}); }
void TextInput::FeedCancel() { Push({Kind::Cancel, {}}); }

std::vector<TextInput::Edit> TextInput::Take() {
    std::vector<Edit> edits;
    edits.swap(state().edits);
    return edits;
}

void TextInput::Clear() { state().edits.clear(); }
bool TextInput::wanted() { return state().wanted; }

void TextInput::SetWanted(bool wanted) {
    state().wanted = wanted;
    if (!wanted) state().edits.clear();
}

}  // namespace engine::ui
