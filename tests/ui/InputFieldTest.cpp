/*
 * Drives a text field with taps and fed keyboard events, then checks its text, caret, placeholder
 * and callbacks. Taps decide focus, and only a focused field takes what is fed to TextInput, which
 * is static state shared by the tests. Each typing step therefore feeds first, runs a frame with
 * Frames, and only then reads the field. SetText and SetCaretPosition show their effect at once,
 * without a frame.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "ui/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;
using ui_test::UiFixture;

class InputFieldTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The wanted flag is static and would carry over from one test to the next, so it is
        // cleared on both sides of each test.
        TextInput::SetWanted(false);
        Canvas& canvas = MakeCanvas(1080, 1920);
        // Centred on the canvas, the field covers 240-840 by 910-1010, so a tap at (540, 960)
        // lands in its middle and one at (100, 100) misses it.
        auto& rect = Box("Name", canvas.gameObject(), {0, 0}, {600, 100});
        rect.gameObject().AddComponent<Image>();
        field = rect.gameObject().AddComponent<InputField>();
        auto& labelRect = RectTransform::Create("Text", &rect.gameObject());
        labelRect.Stretch(10, 10, 10, 10);
        label = labelRect.gameObject().AddComponent<Text>();
        auto& placeholderRect = RectTransform::Create("Placeholder", &rect.gameObject());
        placeholderRect.Stretch(10, 10, 10, 10);
        placeholder = placeholderRect.gameObject().AddComponent<Text>();
        placeholder->SetText("Your name");
        field->SetTextComponent(label);
        field->SetPlaceholder(placeholder);
        field->onEndEdit.AddListener([this](const std::string& text) { ended.push_back(text); });
    }
    void TearDown() override {
        TextInput::SetWanted(false);
        // The world outlives this fixture's members: a field still editing ends its edit as the world goes.
        field->onEndEdit.RemoveAll();
        UiFixture::TearDown();
    }

    InputField* field = nullptr;
    Text* label = nullptr;
    Text* placeholder = nullptr;
    std::vector<std::string> ended;
};

TEST_F(InputFieldTest, TypingNeedsFocusAndKeepsToTheLimit) {
    // Text fed while nothing has focus is dropped, not kept for later: after the tap below the
    // field reads "TofuCat", with no "ignored" before it.
    TextInput::Feed("ignored");
    Frames(1);
    EXPECT_EQ(field->text(), "");

    field->characterLimit = 8;
    Tap({540, 960});
    ASSERT_TRUE(field->isFocused());
    ASSERT_TRUE(TextInput::wanted());
    TextInput::Feed("Tofu");
    TextInput::Feed("Cat");
    Frames(1);
    EXPECT_EQ(field->text(), "TofuCat");
    EXPECT_EQ(label->text(), "TofuCat");
    EXPECT_FALSE(placeholder->enabled());
    // Seven of the eight places are taken, so only the "H" still goes in.
    TextInput::Feed("Hopper");
    Frames(1);
    EXPECT_EQ(field->text(), "TofuCatH");

    // The limit counts characters, not bytes; Backspace takes a whole character.
    field->SetText("");
    // Of these eleven characters the first eight end at "ö". They take ten bytes, so a limit in
    // bytes would have cut earlier.
    TextInput::Feed("héllo wörld");
    Frames(1);
    EXPECT_EQ(field->text(), "héllo wö");
    TextInput::FeedBackspace();
    Frames(1);
    EXPECT_EQ(field->text(), "héllo w");

    // Submitting drops the focus, clears the wanted flag and reports the final text. The list
    // holds one entry, so neither typing nor the SetText in mid-edit counted as an end.
    TextInput::FeedSubmit();
    Frames(1);
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(TextInput::wanted());
    EXPECT_EQ(ended, (std::vector<std::string>{"héllo w"}));
}

TEST_F(InputFieldTest, CleansWhatItIsGiven) {
    // A limit of 0 means no limit. Broken bytes are dropped without touching the spaces around
    // them, even the last one. An integer keeps a minus only in front: "-12a3-4" loses the letter
    // and the second minus.
    struct Case {
        ContentType type;
        int limit;
        std::string input, kept;
    } cases[] = {
        {ContentType::Standard, 0, "two\nlines\ttab", "twolinestab"},
        {ContentType::Standard, 0, "bad\xff\xfe bytes \xc3", "bad bytes "},
        {ContentType::Standard, 0, "Cat\xe2\x80\xaegnp.exe\xe2\x80\xa8x", "Catgnp.exex"},  // override, line break
        {ContentType::Standard, 0, "<b>not bold</b>", "<b>not bold</b>"},
        {ContentType::IntegerNumber, 0, "-12a3-4", "-1234"},
        {ContentType::Alphanumeric, 0, "Ab_c 9!", "Abc9"},
        {ContentType::Standard, 3, "😺😺😺😺", "😺😺😺"},
    };
    for (const Case& c : cases) {
        // Type and limit go in before the text, so that SetText cleans each input by its own row's
        // rules.
        field->contentType = c.type;
        field->characterLimit = c.limit;
        field->SetText(c.input);
        EXPECT_EQ(field->text(), c.kept) << c.input;
    }
    EXPECT_FALSE(label->richText) << "typed markup is shown as typed";
}

TEST_F(InputFieldTest, PressElsewhereEndsTheEdit) {
    Tap({540, 960});
    TextInput::Feed("Mochi");
    Frames(1);
    Tap({100, 100});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Mochi"}));
    EXPECT_TRUE(placeholder->enabled() == false);
    field->SetText("");
    EXPECT_TRUE(placeholder->enabled());
}

TEST_F(InputFieldTest, TheCaretMovesAndEditsInPlace) {
    Tap({540, 960});
    TextInput::Feed("Mchi");
    Frames(1);
    EXPECT_EQ(field->caretPosition(), 4);
    // Events fed in one frame apply in the order they were fed: Home puts the caret at 0, Right at
    // 1, and the "o" goes in there, leaving the caret behind it at 2.
    TextInput::FeedKey(TextInput::Kind::Home);
    TextInput::FeedKey(TextInput::Kind::Right);
    TextInput::Feed("o");
    Frames(1);
    EXPECT_EQ(field->text(), "Mochi");
    EXPECT_EQ(field->caretPosition(), 2);
    // From caret 2 in "Mochi", Delete takes the character after the caret and leaves the caret
    // alone; Backspace takes the one before it and moves back to 1.
    TextInput::FeedKey(TextInput::Kind::Delete);  // the 'c'
    TextInput::FeedBackspace();                   // the 'o'
    Frames(1);
    EXPECT_EQ(field->text(), "Mhi");
    EXPECT_EQ(field->caretPosition(), 1);
    // Five steps from position 1 stop at 0 instead of going negative.
    for (int i = 0; i < 5; ++i) TextInput::FeedKey(TextInput::Kind::Left);
    TextInput::FeedBackspace();  // nothing before the start
    Frames(1);
    EXPECT_EQ(field->text(), "Mhi");
    EXPECT_EQ(field->caretPosition(), 0);
    TextInput::FeedKey(TextInput::Kind::End);
    for (int i = 0; i < 3; ++i) TextInput::FeedKey(TextInput::Kind::Right);
    TextInput::FeedKey(TextInput::Kind::Delete);  // nothing after the end
    Frames(1);
    EXPECT_EQ(field->caretPosition(), 3);
    EXPECT_EQ(field->text(), "Mhi");

    // The caret is drawn where it is: further right after End than after Home.
    Image* caret = nullptr;
    // The loop keeps the result for the last child, which is null if that child has no Image, so
    // this lookup relies on the caret being the label's last child.
    for (Transform* child : label->transform().children()) caret = child->gameObject().GetComponent<Image>();
    ASSERT_NE(caret, nullptr);
    field->SetCaretPosition(3);
    float atEnd = caret->rectTransform().anchoredPosition().x;
    field->SetCaretPosition(0);
    float atStart = caret->rectTransform().anchoredPosition().x;
    // The margin of 20 units keeps a mere rounding difference from passing as movement.
    EXPECT_LT(atStart + 20, atEnd);
}

TEST_F(InputFieldTest, PasteTakesTheFirstCleanLineAndEscapeRestores) {
    field->characterLimit = 12;
    field->SetText("Tofu");
    Tap({540, 960});
    TextInput::FeedKey(TextInput::Kind::Home);
    // The paste stops at the line break and loses its control characters, which leaves "Big cat":
    // seven characters put before "Tofu", with the caret after them.
    TextInput::FeedPaste("Big\x07 \tcat\nsecond line");
    Frames(1);
    EXPECT_EQ(field->text(), "Big catTofu") << "control characters are refused";
    EXPECT_EQ(field->caretPosition(), 7);
    // Eleven of the twelve places are taken, so just the first "o" goes in, at the caret and not
    // at the end.
    TextInput::FeedPaste("overflowing");
    Frames(1);
    EXPECT_EQ(field->text(), "Big catoTofu") << "a paste is cut to the room left";

    std::vector<std::string> cancelled;
    // The cancel callback gets the restored text, not the abandoned edit.
    field->onCancel.AddListener([&](const std::string& text) { cancelled.push_back(text); });
    TextInput::FeedCancel();
    Frames(1);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text(), "Tofu") << "Escape gives back the text the edit started with";
    EXPECT_EQ(cancelled, (std::vector<std::string>{"Tofu"}));
}
