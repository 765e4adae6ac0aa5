/*
 * Turns one RankingUser into a visible leaderboard row. Init fills the name, rank label, score,
 * avatar, flag and medal in one pass, testing each scene pointer it writes through, so a row may
 * lack parts. The static helpers need no row: ShownName prepares the name, and FakeRank supplies a
 * rough label from the listed entries through PlaceAmong.
 */
#include "screens/leaderboard/RankingItem.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/DataManager.h"
#include "services/RankingController.h"
#include "ui/Ultils.h"

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx; any other byte begins a character.
bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xc0) != 0x80; }

}  // namespace

// The place a score would take among the listed entries.
int RankingItem::PlaceAmong(const std::vector<RankingUser>& listed, int score) {
    int place = 1;
    // The comparison adds 1 for each strictly higher score, so ties share a place: 70 among 90,
    // 70, 70 gives 2.
    for (const RankingUser& user : listed) place += user.score > score;
    return place;
}

std::string RankingItem::ShownName(const std::string& name) {
    std::string shown;
    std::size_t characters = 0;
    for (char byte : name) {
        // The cut falls where the 17th character begins, so a multi-byte character is never split.
        if (StartsCharacter(byte) && ++characters > kNameLength) return shown + "…";
        bool control = static_cast<unsigned char>(byte) < 0x20 || byte == 0x7f;
        shown += control ? ' ' : byte;
    }
    return shown;
}

std::string RankingItem::FakeRank(const RankingUser& user) {
    std::vector<RankingUser> listed = RankingController::Instance()->ListedEntries();
    int last = listed.empty() ? 0 : listed.back().score;
    // At or above the last listed score the player would be among the listed: that place.
    if (!listed.empty() && user.score >= last && user.score > 100) return std::to_string(PlaceAmong(listed, user.score));
    // With a last listed score of 500, a score of 300 reads "100+", 80 reads "1000+" and 50 reads
    // "10000+".
    if (user.score < last && user.score > 100) return "100+";
    if (user.score >= 51 && user.score <= 100) return "1000+";
    return "10000+";
}

void RankingItem::Init(const RankingUser& user, int rank) {
    if (txtName) txtName->SetText(ShownName(user.displayName.value_or("")));
    if (txtRank) {
        std::string label = rank != kOwnRow ? std::to_string(rank)
                            : user.rank != 0 ? std::to_string(user.rank)
                                             : FakeRank(user);
        // Long labels ("10000+") shrink towards the width of three digits, never below three quarters.
        if (rankFontSize == 0) rankFontSize = txtRank->fontSize;
        // At a base size of 40, "100+" fits at 38, while "10000+" would come to about 25 and is
        // held at 30. The base is remembered, so filling the same row again does not shrink it
        // further.
        float fitted = rankFontSize * 3.8f / static_cast<float>(label.size());
        txtRank->fontSize = label.size() > 3 ? std::max(fitted, rankFontSize * 0.75f) : rankFontSize;
        txtRank->SetText(label);
    }
    if (txtScore) txtScore->SetText(std::to_string(user.score));
    DataManager& data = DataManager::Instance();
    if (avatar) {
        const ResourceFile* skin = data.GetSkinByIndex(user.avatarId);
        avatar->SetSprite(Ultils::GetSprite("IconShop/" + (skin ? skin->name : std::string("cat_1"))));
    }
    if (flag) {
        // A null result hides the flag image, so no earlier flag stays on the row.
        const ResourceFile* country = RankingController::Instance()->GetFlagByCountryCode(user.country.value_or("unknow"));
        flag->SetSprite(country ? Ultils::GetSprite("flag/" + country->name) : nullptr);
        flag->SetEnabled(country != nullptr);
    }
    // kOwnRow is -1 and fails the first test, so the own row gets no medal, and the cast sees
    // positive ranks only.
    bool medalled = rank >= 1 && rank <= 3 && static_cast<std::size_t>(rank) <= medalSprites.size();
    if (medal) {
        medal->gameObject().SetActive(medalled);
        if (medalled) medal->SetSprite(medalSprites[rank - 1]);
    }
    // The medal carries its number.
    if (txtRank) txtRank->gameObject().SetActive(!(medal && medalled));
}

void RankingItem::SetOwn(bool own) {
    if (plate) plate->color = own ? ownPlateColour : plateColour;
}
