/*
 * Queues keyboard edits in one process-wide list until the focused field collects them with Take.
 * The Feed methods all go through Push, which accepts edits only while wanted is set, so
 * SetWanted(true) must come before any feeding.
 */
#include "engine/ui/TextInput.h"

namespace engine::ui {

namespace {
struct PendingEdits {
    std::vector<TextInput::Edit> edits;
    bool wanted = false;
};
PendingEdits& pending() {
    static PendingEdits s;
    return s;
}
// Keys pressed with no field to take them must not pile up.
constexpr std::size_t kMaxPending = 256;
void Push(TextInput::Edit edit) {
    // At the limit the newest edit is dropped and the older ones keep their order.
    if (!pending().wanted || pending().edits.size() >= kMaxPending) return;
    pending().edits.push_back(std::move(edit));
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
    // The swap hands over the whole list and leaves the queue empty, so no edit is delivered
    // twice.
    edits.swap(pending().edits);
    return edits;
}

void TextInput::Clear() { pending().edits.clear(); }
bool TextInput::wanted() { return pending().wanted; }

void TextInput::SetWanted(bool wanted) {
    pending().wanted = wanted;
    // Leftover edits must not reach the next field that takes the focus.
    if (!wanted) pending().edits.clear();
}

}  // namespace engine::ui
