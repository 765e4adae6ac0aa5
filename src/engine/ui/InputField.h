#pragma once
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Signal.h"

namespace engine::ui {

class Image;
class Text;

enum class ContentType {
    Standard,       // any printable text
    IntegerNumber,  // digits, with a leading minus
    Alphanumeric,   // letters and digits
};

// A one-line text box. A press focuses it; typed text (TextInput) goes in at the end, Backspace
// removes the last character, Return or a press elsewhere ends the edit. Shows a blinking caret
// while focused and its placeholder while empty.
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
    void Submit();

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
    bool Accepts(char32_t c, std::size_t position) const;

    std::string text_;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    Ref<Image> caret_;
    bool focused_ = false;
    float blinkStart_ = 0;
};

}  // namespace engine::ui
