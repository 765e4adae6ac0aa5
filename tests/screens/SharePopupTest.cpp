// The brag card: its texts, the capture written to the cache folder, the share sheet's answer.
#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include "PopupFixture.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderer.h"
#include "platform/DesktopShareSheet.h"
#include "platform/Settings.h"
#include "screens/share/SharePopup.h"

namespace {

// Wires a SharePopup by hand from bare objects instead of using the built interface, so each field
// the popup reads has to be filled in SetUp.
class SharePopupTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        // Half of the 1080x1920 layout in both directions, so the card and the screen have the
        // same shape.
        engine::Screen::SetSize(540, 960);
        engine::GameObject& root = Child("SharePopup", *canvas, {1080, 1920});
        // Switched off before the component is added, so the popup starts hidden and has all its
        // fields before a test calls Show().
        root.SetActive(false);
        popup = root.AddComponent<SharePopup>();
        popup->txtHighScore = AText("HighScore", root);
        popup->txtNickname = AText("Nickname", root);
        popup->btnClose = AButton("Close", root);
        popup->btnShare = AButton("Share", root);
        // The background and the two share texts hang under this object, apart from the popup's
        // own texts and buttons. Tests reach it through popup->Card().
        engine::GameObject& card = Child("Card", root, {1080, 1920});
        popup->bgShare = Child("Background", card, {1080, 1920}).AddComponent<engine::ui::Image>();
        popup->txtNicknameShare = AText("CardNickname", card);
        popup->txtHighScoreShare = AText("CardHighScore", card);
    }
    void TearDown() override {
        // The screen size is static and would otherwise carry over into the next test.
        engine::Screen::Reset();
        PopupFixture::TearDown();
    }

    // The colour at the middle of a PNG.
    static engine::Color Middle(const std::filesystem::path& png) {
        SDL_Surface* loaded = IMG_Load(png.string().c_str());
        // A file that cannot be loaded gives a default Color instead of stopping the test, so
        // check that the file exists first where that matters.
        if (!loaded) return {};
        // RGBA32 fixes the byte order as red, green, blue, alpha on any machine, whatever layout
        // the PNG was loaded with. The indexing below depends on it.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        // Rows are stepped by pitch, which may be larger than width times 4. For a 540x960 image
        // this is row 480, and 270 * 4 = 1080 bytes into it.
        auto* p = static_cast<std::uint8_t*>(rgba->pixels) + (rgba->h / 2) * rgba->pitch + (rgba->w / 2) * 4;
        // The values are copied out before the surface is freed, because p points into its pixels.
        // Alpha is not read but set to 1.
        engine::Color color{p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1};
        SDL_FreeSurface(rgba);
        return color;
    }

    SharePopup* popup = nullptr;
};

TEST_F(SharePopupTest, ShowFillsTheTextsAndHidesTheCard) {
    // Zero is the edge case here: it must appear as "0", not as an empty text.
    Record().highScore = 0;
    Record().nickname = "Mochi";
    popup->Show();
    EXPECT_EQ(popup->txtHighScore->text(), "0");
    EXPECT_EQ(popup->txtHighScoreShare->text(), "High Score:\r\n0");
    EXPECT_EQ(popup->txtNickname->text(), "Mochi");
    EXPECT_EQ(popup->txtNicknameShare->text(), "Mochi");
    EXPECT_FALSE(popup->Card()->activeSelf());
}

TEST_F(SharePopupTest, SharingWritesTheCardAndASecondShareReplacesIt) {
    auto renderer = engine::SdlRenderer::Offscreen(540, 960);
    ASSERT_TRUE(renderer);
    // The capture needs a live Graphics; the test that creates none sees the share fail.
    engine::Graphics graphics(*renderer);
    Record().highScore = 42;

    popup->Show();
    Frames(1);
    // A plain strong colour makes the capture easy to recognise: red here, blue in the second
    // share.
    popup->bgShare->color = {1, 0, 0, 1};
    popup->btnShare->Click();
    EXPECT_TRUE(popup->Card()->activeSelf()) << "the card shows from the press";
    Frames(1);
    // The file name is fixed, so a later share lands on the same path.
    std::filesystem::path image = folder / "cache" / "shared img.png";
    ASSERT_TRUE(std::filesystem::exists(image));
    // The limits leave room for rounding in drawing and in the PNG, yet still tell red from blue.
    EXPECT_GT(Middle(image).r, 0.9f);
    EXPECT_LT(Middle(image).b, 0.1f);
    // ASSERT stops the test here, as the lines below index element 0.
    ASSERT_EQ(shares->requests.size(), 1u);
    EXPECT_EQ(shares->requests[0].filePath, image.string());
    EXPECT_EQ(shares->requests[0].text, "Can you beat me?");
    EXPECT_EQ(shares->requests[0].url, platform::Settings::Shared().StoreLink());
    EXPECT_EQ(CountLog("Share result: Shared, selected app: test app"), 1);
    EXPECT_FALSE(popup->IsShowing()) << "the answer closes the popup";
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].name, "player_share");
    EXPECT_TRUE(analytics->events[0].parameters.empty());

    popup->Show();
    popup->bgShare->color = {0, 0, 1, 1};
    // Set before the press, so that the sheet answers this second request with a refusal.
    shares->answer = platform::ShareResult::NotShared;
    popup->btnShare->Click();
    Frames(1);
    // Same path as before, but the middle is now blue, so the old picture was overwritten and not
    // kept.
    EXPECT_GT(Middle(image).b, 0.9f) << "the second capture replaced the first";
    EXPECT_EQ(CountLog("Share result: NotShared, selected app: "), 1);
    EXPECT_FALSE(popup->IsShowing()) << "a cancelled share closes too";
}

TEST_F(SharePopupTest, AnUnwritableCacheFolderLogsAFailureAndCloses) {
    auto renderer = engine::SdlRenderer::Offscreen(540, 960);
    engine::Graphics graphics(*renderer);
    // A directory cannot be created beneath a regular file, so this fails even for a user who may
    // write anywhere. The temporary stream closes at the end of the statement.
    std::ofstream(folder / "blocked") << "a file where the folder should be";
    popup->cacheFolder = folder / "blocked" / "cache";
    popup->Show();
    popup->btnShare->Click();
    Frames(1);
    EXPECT_FALSE(popup->IsShowing());
    // The failure comes before the sheet is asked, yet the result is still logged as NotShared and
    // the popup closes as after an ordinary answer.
    EXPECT_TRUE(shares->requests.empty());
    EXPECT_EQ(CountLog("share: no cache folder"), 1);
    EXPECT_EQ(CountLog("Share result: NotShared"), 1);
}

TEST_F(SharePopupTest, WithNothingDrawnTheShareFailsAndCloses) {
    // No renderer or Graphics is made in this test, so there is no picture to take the card from.
    popup->Show();
    popup->btnShare->Click();
    Frames(1);
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_TRUE(shares->requests.empty());
    EXPECT_EQ(CountLog("no card to capture"), 1);
}

}  // namespace

namespace {

TEST_F(SharePopupTest, TheDesktopSheetAnswersAMomentLaterWithTheCardInView) {
    auto renderer = engine::SdlRenderer::Offscreen(540, 960);
    engine::Graphics graphics(*renderer);
    // No desktop to share to, as in a headless run: nothing is shared, and the answer says so.
    platform::ShareSheet::Install(std::make_shared<platform::DesktopShareSheet>(false, 1.0f));
    popup->Show();
    popup->btnShare->Click();
    // Half of the sheet's 1.0 s delay: the answer is still due.
    Seconds(0.5f);
    EXPECT_TRUE(popup->IsShowing());
    EXPECT_TRUE(popup->Card()->activeSelf()) << "the card stays up until the sheet answers";
    EXPECT_FALSE(popup->btnShare->interactable) << "one share at a time";
    // 0.5 + 0.6 = 1.1 s, just past the delay, so the answer has come and the popup has closed.
    Seconds(0.6f);
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_EQ(CountLog("Share result: NotShared, selected app: "), 1);
    // The picture is written before the sheet answers, so it exists even though nothing was
    // shared.
    EXPECT_TRUE(std::filesystem::exists(folder / "cache" / "shared img.png"));
}

TEST(DesktopShareSheetText, TextLinkAndImagePathGoOnTheClipboard) {
    // Text and link are joined by a space, and the path follows on its own line. The subject is
    // left out of the result.
    EXPECT_EQ(platform::DesktopShareSheet::ClipboardText({"/data/cache/shared img.png", "Subject goes here",
                                                         "Can you beat me?", "https://store/app"}),
              "Can you beat me? https://store/app\n/data/cache/shared img.png");
    // The space becomes %20 while the slashes stay; the third slash after "file:" is the start of
    // the absolute path.
    EXPECT_EQ(platform::LinkOpener::FileUrl("/data/cache/shared img.png"), "file:///data/cache/shared%20img.png");
}

}  // namespace
