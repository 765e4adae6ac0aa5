#pragma once
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Signal.h"
#include "engine/ui/TextInput.h"

namespace engine::ui {

class Image;
class Text;

enum class ContentType {
    Standard,       // any printable text
    IntegerNumber,  // digits, with a leading minus
    Alphanumeric,   // letters and digits
};

// A one-line text box. A press focuses it; typed and pasted text (TextInput) goes in at the caret,
// which the arrow keys, Home and End move; Backspace and Delete remove the character before and
// after it. Return or a press elsewhere ends the edit, Escape ends it with the text it started
// with. Shows a blinking caret while focused and its placeholder while empty.
class InputField : public Selectable, public PointerClickHandler, public SelectHandler {
public:
    int characterLimit = 0;  // characters (not bytes); 0: no limit
    ContentType contentType = ContentType::Standard;
    Color caretColor{0.3f, 0.3f, 0.35f, 1};
    float caretWidth = 4;        // canvas units
    float caretBlinkRate = 1.7f; // blinks per second

    Signal<const std::string&> onValueChanged;
    Signal<const std::string&> onEndEdit;
    Signal<const std::string&> onSubmit;
    // Escape: the edit was dropped; carries the text restored.
    Signal<const std::string&> onCancel;

    const std::string& text() const { return text_; }
    // Sets the text (cleaned and cut to the limit) and tells onValueChanged when it changed.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);

    // The label showing the text (rich text is switched off on it) and the one shown while empty.
    void SetTextComponent(Text* text);
    void SetPlaceholder(Graphic* placeholder);
    Text* textComponent() const { return textComponent_.Get(); }

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    // Applies one keyboard edit as if typed (the event system's path calls it too).
    void Type(const std::string& utf8);
    void Backspace();
    void Delete();
    // Pasted text: its first line, cleaned, goes in at the caret.
    void Paste(const std::string& utf8);
    void Submit();
    void Cancel();

    // The caret, in characters from the start (0 .. length).
    int caretPosition() const { return caretIndex_; }
    void SetCaretPosition(int position);
    void MoveCaret(int characters) { SetCaretPosition(caretIndex_ + characters); }

    // Text as the field would keep it: printable, one line, of the content type, within the limit.
    std::string Clean(const std::string& utf8) const;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;
    void Update() override;
    void OnDisable() override;

private:
    void Refresh();
    void UpdateCaret();
    void Apply(const TextInput::Edit& edit);
    void Replace(std::u32string codes, int caret);
    bool Accepts(char32_t c, std::size_t position) const;

    std::string text_;
    std::string textAtFocus_;
    int caretIndex_ = 0;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    Ref<Image> caret_;
    bool focused_ = false;
    float blinkStart_ = 0;
};

}  // namespace engine::ui
