#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Sequence.h"
#include "engine/ui/Sprite.h"
#include "ui/BasePanel.h"

namespace engine {
class GameObject;
class SkeletonGraphic;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

// The brag card: best score, nickname and the equipped cat. Share draws the card, captures the
// frame as "shared img.png" in the cache folder and hands it, with a line and the store link, to
// the share sheet; the popup closes when the sheet answers.
class SharePopup : public BasePanel {
public:
    engine::ui::Text* txtHighScore = nullptr;       // scene
    engine::ui::Text* txtNickname = nullptr;        // scene
    engine::ui::Button* btnClose = nullptr;         // scene
    engine::ui::Button* btnShare = nullptr;         // scene
    engine::ui::Image* bgShare = nullptr;           // scene: the card's background; its parent is the card
    engine::ui::Text* txtNicknameShare = nullptr;   // scene
    engine::ui::Text* txtHighScoreShare = nullptr;  // scene
    engine::SkeletonGraphic* skeAvatar = nullptr;   // scene
    std::vector<engine::ui::SpritePtr> bgs;         // scene: card backgrounds
    engine::ui::Image* avatar = nullptr;            // scene: the equipped cat on the popup; optional
    std::filesystem::path cacheFolder;              // scene; empty: "cache" in the data directory

    static constexpr const char* kShareText = "Can you beat me?";
    static constexpr const char* kImageName = "shared img.png";

    void Awake() override;
    void Show() override;
    void Share();
    void TakeScreenShotAndShare(const std::string& text, const std::string& url);

    // Where the capture goes.
    std::filesystem::path SharedImagePath() const;
    engine::GameObject* Card() const;

private:
    engine::Sequence CaptureAndShare(std::string text, std::string url);
    bool WriteCapture(const std::filesystem::path& path) const;
    void OnClose();
};
