/*
 * Keeps one line of edited text, its caret and its focus, and mirrors them into a label, a
 * placeholder and a blinking caret image. While focused, Update takes the queued edits from
 * TextInput and Apply routes them to the editing methods. Insertions and removals go through
 * Replace, which cleans the text, places the caret, refreshes the visuals and signals a change.
 * Text is stored as UTF-8, but the caret and the limit count decoded characters, so editing
 * decodes first and encodes afterwards.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {

namespace {
bool IsAsciiLetterOrDigit(char32_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
}  // namespace

bool InputField::Accepts(char32_t c, std::size_t position) const {
    if (c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0)) return false;  // control characters, newlines
    if (c == 0x2028 || c == 0x2029) return false;                          // line and paragraph breaks
    // Direction overrides and isolates would let a name show as other text than it holds.
    if ((c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069)) return false;
    switch (contentType) {
    case ContentType::Standard: return true;
    case ContentType::IntegerNumber: return (c >= '0' && c <= '9') || (c == '-' && position == 0);
    case ContentType::Alphanumeric: return IsAsciiLetterOrDigit(c);
    }
    return true;
}

std::string InputField::Clean(const std::string& utf8) const {
    std::u32string kept;
    for (char32_t c : DecodeUtf8(utf8)) {
        if (characterLimit > 0 && static_cast<int>(kept.size()) >= characterLimit) break;
        // The position is the count kept so far, not the place in the input: for an integer field
        // "a-5" loses the "a", then accepts the minus at position 0 and yields "-5".
        if (Accepts(c, kept.size())) kept.push_back(c);
    }
    return EncodeUtf8(kept);
}

void InputField::SetTextWithoutNotify(const std::string& text) {
    text_ = Clean(text);
    caretIndex_ = static_cast<int>(DecodeUtf8(text_).size());
    Refresh();
}

void InputField::SetText(const std::string& text) {
    std::string before = text_;
    SetTextWithoutNotify(text);
    // Compares the cleaned result, so input that cleans to the present text raises no signal.
    if (text_ != before) onValueChanged.Invoke(text_);
}

void InputField::SetCaretPosition(int position) {
    int length = static_cast<int>(DecodeUtf8(text_).size());
    caretIndex_ = std::clamp(position, 0, length);
    // Restarts the blink so the caret shows at once after a move.
    blinkStart_ = Time::unscaledTime();
    UpdateCaret();
}

// New text with the caret at a character index; what the field refuses moves the caret back.
void InputField::Replace(std::u32string codes, int caret) {
    std::string before = text_;
    std::string wanted = EncodeUtf8(codes);
    // The whole text is cleaned again because an insertion shifts what follows it: 3 typed before
    // "-5" makes "3-5", where the minus is no longer first and is dropped.
    text_ = Clean(wanted);
    int dropped = static_cast<int>(codes.size() - DecodeUtf8(text_).size());
    caretIndex_ = std::clamp(caret - dropped, 0, static_cast<int>(DecodeUtf8(text_).size()));
    blinkStart_ = Time::unscaledTime();
    Refresh();
    if (text_ != before) onValueChanged.Invoke(text_);
}

void InputField::SetTextComponent(Text* text) {
    textComponent_.Reset(text);
    if (text) text->richText = false;  // what the player types is shown as typed
    Refresh();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    placeholder_.Reset(placeholder);
    Refresh();
}

void InputField::Type(const std::string& utf8) {
    if (!IsInteractable()) return;
    std::u32string codes = DecodeUtf8(text_);
    std::u32string typed;
    for (char32_t c : DecodeUtf8(utf8)) {
        if (Accepts(c, caretIndex_ + typed.size())) typed.push_back(c);
    }
    if (characterLimit > 0) {
        // Cuts the typed part, not the text after the caret, which Clean would otherwise cut at
        // the limit. With a limit of 10 and 8 characters present, typing 5 inserts the first 2.
        int room = std::max(0, characterLimit - static_cast<int>(codes.size()));
        if (static_cast<int>(typed.size()) > room) typed.resize(room);
    }
    int caret = std::clamp(caretIndex_, 0, static_cast<int>(codes.size()));
    codes.insert(caret, typed);
    Replace(std::move(codes), caret + static_cast<int>(typed.size()));
}

// With no line break the search returns npos and the whole string is kept; "ab\ncd" gives "ab".
void InputField::Paste(const std::string& utf8) { Type(utf8.substr(0, utf8.find_first_of("\r\n"))); }

void InputField::Backspace() {
    if (!IsInteractable() || caretIndex_ <= 0) return;
    std::u32string codes = DecodeUtf8(text_);
    int caret = std::min(caretIndex_, static_cast<int>(codes.size()));
    if (caret == 0) return;
    codes.erase(caret - 1, 1);
    Replace(std::move(codes), caret - 1);
}

void InputField::Delete() {
    if (!IsInteractable()) return;
    std::u32string codes = DecodeUtf8(text_);
    if (caretIndex_ >= static_cast<int>(codes.size())) return;
    codes.erase(caretIndex_, 1);
    Replace(std::move(codes), caretIndex_);
}

void InputField::Submit() {
    // Listeners hear onSubmit before onEndEdit, which DeactivateInputField sends if the field was
    // focused.
    onSubmit.Invoke(text_);
    DeactivateInputField();
}

void InputField::Cancel() {
    if (!focused_) return;
    // Restores before signalling, so onCancel and the onEndEdit that follows both carry the old
    // text; onValueChanged comes first if the text differed.
    SetText(textAtFocus_);
    onCancel.Invoke(text_);
    DeactivateInputField();
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    // Kept for Cancel to restore.
    textAtFocus_ = text_;
    blinkStart_ = Time::unscaledTime();
    TextInput::SetWanted(true);
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the selection changes, so an OnDeselect arriving from that call returns at
    // the guard above and onEndEdit is sent once.
    focused_ = false;
    TextInput::SetWanted(false);
    // Another object's selection is left alone.
    if (EventSystem* events = EventSystem::current(); events && events->currentSelectedGameObject() == &gameObject())
        events->SetSelectedGameObject(nullptr);
    Refresh();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }
void InputField::OnSelect() { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }
void InputField::OnDisable() {
    Selectable::OnDisable();
    // Disabling a focused field ends its edit too, onEndEdit included.
    DeactivateInputField();
}

void InputField::Update() {
    if (!focused_) return;
    for (auto& edit : TextInput::Take()) {
        // Submit, Cancel or a listener can end the focus midway; the rest of the batch is then
        // dropped.
        if (!focused_) break;
        Apply(edit);
    }
    UpdateCaret();
}

void InputField::Apply(const TextInput::Edit& edit) {
    using Kind = TextInput::Kind;
    switch (edit.kind) {
    case Kind::Text: Type(edit.text); break;
    case Kind::Paste: Paste(edit.text); break;
    case Kind::Backspace: Backspace(); break;
    case Kind::Delete: Delete(); break;
    case Kind::Left: MoveCaret(-1); break;
    case Kind::Right: MoveCaret(1); break;
    case Kind::Home: SetCaretPosition(0); break;
    case Kind::End: SetCaretPosition(static_cast<int>(DecodeUtf8(text_).size())); break;
    case Kind::Submit: Submit(); break;
    case Kind::Cancel: Cancel(); break;
    }
}

void InputField::Refresh() {
    if (Text* label = textComponent_.Get()) label->SetText(text_);
    if (Graphic* placeholder = placeholder_.Get()) placeholder->SetEnabled(text_.empty());
    UpdateCaret();
}

void InputField::UpdateCaret() {
    Text* label = textComponent_.Get();
    if (!label) return;
    // The caret image is made on the first focus that has a label, as the label's child, and is
    // hidden afterwards rather than destroyed.
    if (!caret_ && focused_) {
        RectTransform& caretRect = RectTransform::Create("Caret", &label->gameObject());
        Image* image = caretRect.gameObject().AddComponent<Image>();
        // Keeps the caret from catching presses meant for the field.
        image->raycastTarget = false;
        caret_.Reset(image);
    }
    Image* caret = caret_.Get();
    if (!caret) return;
    float phase = (Time::unscaledTime() - blinkStart_) * caretBlinkRate;
    // Shown for the first half of each blink: at 1.7 blinks per second, 0.2 s gives phase 0.34 and
    // shows it, 0.4 s gives 0.68 and hides it.
    bool visible = focused_ && (phase - std::floor(phase)) < 0.5f;
    caret->color = caretColor;
    caret->gameObject().SetActive(visible);
    if (!visible) return;
    RectTransform& rect = caret->rectTransform();
    RectTransform& labelRect = label->rectTransform();
    // The anchors sit at the middle of the label, so the label's local caret position is made
    // relative to its centre.
    Vec2 center = labelRect.rect().center();
    rect.SetPivot({0, 0});
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta({caretWidth, label->caretHeight()});
    std::u32string codes = DecodeUtf8(text_);
    std::string before = EncodeUtf8(codes.substr(0, std::min<std::size_t>(caretIndex_, codes.size())));
    rect.SetAnchoredPosition(label->caretPosition(before) - center + Vec2{caretWidth * 0.5f, 0});
}

}  // namespace engine::ui
