// The nickname: what OK accepts, what the field refuses, what is saved.
#include <string>

#include "PopupFixture.h"
#include "engine/Trace.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextInput.h"
#include "screens/profile/ProfilePopup.h"

namespace {

// Puts together a small profile popup by hand and types into its nickname field through TextInput,
// the way the platform's keyboard input arrives. The tests show the popup, let a frame pass so
// that the field takes the stored name, and type with TypeName(). They then leave by button,
// return or cancel and compare Record() with what was typed. TextInput's wanted flag is global, so
// it is cleared both before and after a test.
class ProfilePopupTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        engine::ui::TextInput::SetWanted(false);
        engine::GameObject& root = Child("ProfilePopup", *canvas, {700, 700});
        // Kept inactive while the parts are attached, so that the popup does not come up with its
        // fields still null; Show() brings it up later.
        root.SetActive(false);
        popup = root.AddComponent<ProfilePopup>();
        popup->avatar = Child("Avatar", root).AddComponent<engine::ui::Image>();
        engine::GameObject& input = Child("Input", root, {600, 100});
        input.AddComponent<engine::ui::Image>();
        popup->inputNickname = input.AddComponent<engine::ui::InputField>();
        popup->inputNickname->SetTextComponent(AText("Text", input));
        popup->btnClose = AButton("Close", root);
        popup->btnOk = AButton("Ok", root);
    }
    void TearDown() override {
        engine::ui::TextInput::SetWanted(false);
        PopupFixture::TearDown();
    }

    // A nickname as typed into the focused field.
    void TypeName(const std::string& name) {
        popup->inputNickname->ActivateInputField();
        // Emptied first, or the typed text would be added to the name that Show() put there. The
        // frame at the end lets the field take the input and OK be updated before the caller
        // looks.
        popup->inputNickname->SetText("");
        engine::ui::TextInput::Feed(name);
        Frames(1);
    }

    ProfilePopup* popup = nullptr;
};

TEST_F(ProfilePopupTest, OkOnlyForThreeToEighteenUnits) {
    struct Case {
        std::string name;
        bool accepted;
    };
    // Two bytes a letter in UTF-8, 36 in all: a limit of 18 counted in bytes would refuse this
    // name.
    const std::string greek18 = "ΚαλημέραΚαλημέραΑβ";      // 18 letters of another script
    const std::string kana3 = "\xe3\x81\x9f\xe3\x81\xb5\xe3\x81\x94";  // three hiragana
    // Length is counted in UTF-16 units, and the cases stand at both limits: 2 and 3, 18 and 19. A
    // cat face lies outside the basic plane and takes two units, so the last name is refused at 19
    // units although it has ten characters.
    const Case cases[] = {
        {"", false},
        {"ab", false},
        {"abc", true},
        {std::string(18, 'x'), true},
        {std::string(19, 'x'), false},
        {greek18, true},
        {greek18 + "ς", false},
        {kana3, true},
        {"\xf0\x9f\x98\xba", false},                  // one cat face: two units
        {"\xf0\x9f\x98\xba" "a", true},               // three units
        {"a" "\xf0\x9f\x98\xba\xf0\x9f\x98\xba\xf0\x9f\x98\xba\xf0\x9f\x98\xba"
                                         "\xf0\x9f\x98\xba\xf0\x9f\x98\xba\xf0\x9f\x98\xba\xf0\x9f\x98\xba"
                                         "\xf0\x9f\x98\xba",
         false},  // 1 + 9 x 2 = 19 units
    };
    popup->Show();
    Frames(1);
    for (const Case& c : cases) {
        TypeName(c.name);
        EXPECT_EQ(popup->btnOk->interactable, c.accepted) << "'" << c.name << "'";
    }
}

TEST_F(ProfilePopupTest, ConfirmStoresSavesAndCloses) {
    Record().nickname = "Quelpa Cat";
    popup->Show();
    Frames(1);
    EXPECT_EQ(popup->inputNickname->text(), "Quelpa Cat");
    EXPECT_TRUE(popup->btnOk->interactable);
    // Bell, escape and line feed are dropped from the text, and the line feed does not act as the
    // return key either: the popup is still open for the click on OK.
    TypeName("Mochi\x07\x1b\n");
    EXPECT_EQ(popup->inputNickname->text(), "Mochi") << "control characters never get in";
    popup->btnOk->Click();
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_EQ(Record().nickname, "Mochi");
    EXPECT_GE(Taps(), 1);

    // A second Preferences on the same file reads what was really written, and not the record
    // still held in memory.
    engine::Preferences stored(folder / "preferences.sqlite");
    EXPECT_NE(stored.GetString("PlayerData").find("\"nickname\":\"Mochi\""), std::string::npos) << "saved at once";
}

TEST_F(ProfilePopupTest, CloseAndEscapeDropTheEdit) {
    Record().nickname = "Tofu";
    popup->Show();
    Frames(1);
    TypeName("Changed");
    popup->btnClose->Click();
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_EQ(Record().nickname, "Tofu");

    popup->Show();
    Frames(1);
    EXPECT_EQ(popup->inputNickname->text(), "Tofu") << "the stored name comes back";
    TypeName("Again");
    // Cancel during text input closes the whole popup, with the edit dropped as by the close
    // button.
    engine::ui::TextInput::FeedCancel();
    Frames(1);
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_EQ(Record().nickname, "Tofu");
}

TEST_F(ProfilePopupTest, ReturnConfirmsOnlyAnAcceptedName) {
    popup->Show();
    Frames(1);
    TypeName("ab");
    // Return follows the same rule as OK: with "ab" the popup stays open, with the four letters of
    // "Abby" it stores the name and closes.
    engine::ui::TextInput::FeedSubmit();
    Frames(1);
    EXPECT_TRUE(popup->IsShowing()) << "two characters cannot be confirmed";
    TypeName("Abby");
    engine::ui::TextInput::FeedSubmit();
    Frames(1);
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_EQ(Record().nickname, "Abby");
}

}  // namespace
