#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/Sprite.h"
#include "progress/PlayerData.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

// One row of the leaderboard: place (or medal), avatar, name, flag and best score.
class RankingItem : public engine::Component {
public:
    static constexpr int kOwnRow = -1;          // the rank that marks the player's own row
    static constexpr std::size_t kNameLength = 16;  // characters of a name shown; longer ones end in "…"

    // Scene.
    engine::ui::Text* txtName = nullptr;
    engine::ui::Text* txtRank = nullptr;
    engine::ui::Text* txtScore = nullptr;
    engine::ui::Image* avatar = nullptr;
    engine::ui::Image* flag = nullptr;
    engine::ui::Image* medal = nullptr;                 // may be absent
    std::vector<engine::ui::SpritePtr> medalSprites;    // places 1, 2 and 3
    float rankFontSize = 0;                             // of short rank labels; 0: the text's own
    engine::ui::Image* plate = nullptr;                 // the row's background; optional
    engine::Color plateColour = engine::Color::White();
    engine::Color ownPlateColour = engine::Color::White();  // the player's own entry in the list

    // Marks the row as the player's own.
    void SetOwn(bool own);

    // Fills the row; for the own row the label is user.rank when placed, else FakeRank.
    void Init(const RankingUser& user, int rank);
    // The rank label of a player the leaderboard has not placed.
    static std::string FakeRank(const RankingUser& user);
    // The name as one line of plain text: control characters become spaces, long names are cut.
    static std::string ShownName(const std::string& name);
    // The place a score would take among the listed entries (ties placed with the entry).
    static int PlaceAmong(const std::vector<RankingUser>& listed, int score);
};
