#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"

namespace engine::ui {

namespace {
// Decodes UTF-8, skipping malformed bytes.
std::u32string Decode(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
        if (length == 0 || i + length > s.size()) {
            ++i;
            continue;
        }
        char32_t code = length == 1 ? c : c & (0xff >> (length + 1));
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(s[i + k]);
            if ((next >> 6) != 0x2) valid = false;
            code = (code << 6) | (next & 0x3f);
        }
        bool overlong = (length == 2 && code < 0x80) || (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (valid && !overlong && code <= 0x10ffff && !(code >= 0xd800 && code <= 0xdfff)) out.push_back(code);
        i += valid ? length : 1;
    }
    return out;
}

std::string Encode(const std::u32string& codes) {
    std::string out;
    for (char32_t c : codes) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xc0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xe0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else {
            out += static_cast<char>(0xf0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        }
    }
    return out;
}

bool IsAsciiLetterOrDigit(char32_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
}  // namespace

bool InputField::Accepts(char32_t c, std::size_t position) const {
    if (c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0)) return false;  // control characters, newlines
    switch (contentType) {
    case ContentType::Standard: return true;
    case ContentType::IntegerNumber: return (c >= '0' && c <= '9') || (c == '-' && position == 0);
    case ContentType::Alphanumeric: return IsAsciiLetterOrDigit(c);
    }
    return true;
}

std::string InputField::Clean(const std::string& utf8) const {
    std::u32string kept;
    for (char32_t c : Decode(utf8)) {
        if (characterLimit > 0 && static_cast<int>(kept.size()) >= characterLimit) break;
        if (Accepts(c, kept.size())) kept.push_back(c);
    }
    return Encode(kept);
}

void InputField::SetTextWithoutNotify(const std::string& text) {
    text_ = Clean(text);
    Refresh();
}

void InputField::SetText(const std::string& text) {
    std::string before = text_;
    SetTextWithoutNotify(text);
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
    SetText(text_ + utf8);
    blinkStart_ = Time::unscaledTime();
}

void InputField::Backspace() {
    if (!IsInteractable() || text_.empty()) return;
    std::u32string codes = Decode(text_);
    if (!codes.empty()) codes.pop_back();
    SetText(Encode(codes));
    blinkStart_ = Time::unscaledTime();
}

void InputField::Submit() {
    onSubmit.Invoke(text_);
    DeactivateInputField();
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    blinkStart_ = Time::unscaledTime();
    TextInput::SetWanted(true);
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    TextInput::SetWanted(false);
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
    DeactivateInputField();
}

void InputField::Update() {
    if (!focused_) return;
    for (auto& edit : TextInput::Take()) {
        if (!focused_) break;
        switch (edit.kind) {
        case TextInput::Kind::Text: Type(edit.text); break;
        case TextInput::Kind::Backspace: Backspace(); break;
        case TextInput::Kind::Submit: Submit(); break;
        }
    }
    UpdateCaret();
}

void InputField::Refresh() {
    if (Text* label = textComponent_.Get()) label->SetText(text_);
    if (Graphic* placeholder = placeholder_.Get()) placeholder->SetEnabled(text_.empty());
    UpdateCaret();
}

void InputField::UpdateCaret() {
    Text* label = textComponent_.Get();
    if (!label) return;
    if (!caret_ && focused_) {
        RectTransform& caretRect = RectTransform::Create("Caret", &label->gameObject());
        Image* image = caretRect.gameObject().AddComponent<Image>();
        image->raycastTarget = false;
        caret_.Reset(image);
    }
    Image* caret = caret_.Get();
    if (!caret) return;
    float phase = (Time::unscaledTime() - blinkStart_) * caretBlinkRate;
    bool visible = focused_ && (phase - std::floor(phase)) < 0.5f;
    caret->color = caretColor;
    caret->gameObject().SetActive(visible);
    if (!visible) return;
    RectTransform& rect = caret->rectTransform();
    RectTransform& labelRect = label->rectTransform();
    Vec2 center = labelRect.rect().center();
    rect.SetPivot({0, 0});
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta({caretWidth, label->caretHeight()});
    rect.SetAnchoredPosition(label->caretPosition() - center + Vec2{caretWidth * 0.5f, 0});
}

}  // namespace engine::ui
