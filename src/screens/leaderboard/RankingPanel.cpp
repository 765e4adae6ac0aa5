/*
 * Fills the leaderboard screen from RankingController and keeps it current while open. Show
 * subscribes to list changes, rebuilds the rows through Fill and restarts the countdown. Fill ends
 * in FillOwnRow, which settles the player's rank from the list itself or asks the service for it,
 * and each path ends in ShowOwnRow. The counter fills_ ties a late answer to the fill that asked
 * for it, and Ref handles let callbacks find out that the panel is gone.
 */
#include "screens/leaderboard/RankingPanel.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "progress/DataManager.h"
#include "round/RoundLinks.h"
#include "round/SoundController.h"
#include "screens/leaderboard/RankingItem.h"
#include "services/NimboController.h"
#include "services/RankingController.h"
#include "ui/UIController.h"
#include "ui/Ultils.h"

using namespace engine;

namespace {

// The listener keeps a plain pointer to the panel, so clicks may arrive only while the panel
// exists.
void Bind(ui::Button* button, RankingPanel* panel, void (RankingPanel::*handler)()) {
    if (button) button->onClick.AddListener([panel, handler] { (panel->*handler)(); });
}

}  // namespace

void RankingPanel::Awake() {
    Bind(btnClose, this, &RankingPanel::OnBtnCloseClicked);
    Bind(btnShare, this, &RankingPanel::OnBtnShareClicked);
}

// The back key does what the close button does, unless the share popup is over the leaderboard.
void RankingPanel::Update() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    UIController* ui = UIController::Current();
    if (ui && ui->sharePopup && ui->sharePopup->IsShowing()) return;
    OnBtnCloseClicked();
}

void RankingPanel::OnDestroy() {
    // The id in changedListener_ belongs to the controller in watched_, so the removal goes to
    // that one and not to whatever Instance() returns now.
    if (RankingController* ranking = watched_.Get()) ranking->onLeaderboardChanged.Remove(changedListener_);
}

void RankingPanel::WatchLeaderboard() {
    RankingController* ranking = RankingController::Instance();
    // Show runs this each time; without the early return every reopening would add another
    // listener, and one change would refill the list several times.
    if (watched_.Get() == ranking) return;
    watched_ = ranking;
    Ref<RankingPanel> me(this);
    changedListener_ = ranking->onLeaderboardChanged.Add([me] {
        if (RankingPanel* panel = me.Get(); panel && panel->IsShowing()) panel->Fill();
    });
}

void RankingPanel::Show() {
    BasePanel::Show();
    WatchLeaderboard();
    Fill();
    if (scroll) scroll->SetVerticalNormalizedPosition(1);
    StartCountdown();
}

void RankingPanel::Fill() {
    // Raised before anything else, so a rank request still pending from the previous fill no
    // longer matches when it answers.
    ++fills_;
    for (RankingItem* row : top10) {
        row->gameObject().SetActive(false);  // out of the layout at once; gone at the end of the frame
        Destroy(&row->gameObject());
    }
    top10.clear();
    std::vector<RankingUser> listed = RankingController::Instance()->ListedEntries();
    if (listed.size() > static_cast<std::size_t>(kMaxRows)) listed.resize(kMaxRows);
    std::optional<std::string> uid = NimboController::Instance()->uid();
    int rank = 1;
    for (const RankingUser& entry : listed) {
        // The first entry goes to the showcase and also gets an ordinary row below.
        if (rank == 1 && top1) top1->Init(entry, 1);
        GameObject* object = topOtherContainer ? Instantiate(rowTemplate, topOtherContainer) : nullptr;
        RankingItem* row = object ? object->GetComponent<RankingItem>() : nullptr;
        if (row) {
            object->SetActive(true);
            row->Init(entry, rank);
            // Without a uid no row is marked as the player's own, even if an entry has none
            // either.
            row->SetOwn(uid && entry.uid == uid);
            top10.push_back(row);
        }
        // The rank follows the position in the list, so it advances even when no row could be
        // made.
        ++rank;
    }
    if (top1) top1->gameObject().SetActive(!listed.empty());
    FillOwnRow(listed);
}

void RankingPanel::FillOwnRow(const std::vector<RankingUser>& listed) {
    RankingController& ranking = *RankingController::Instance();
    const char* source = ranking.listsServiceEntries() ? "service" : "builtin";
    int entries = static_cast<int>(listed.size());
    std::optional<std::string> uid = NimboController::Instance()->uid();
    // An entry in the list with the player's uid wins over any estimate: its own rank is shown and
    // no request is sent.
    for (const RankingUser& entry : listed) {
        if (uid && entry.uid == uid) return ShowOwnRow(entry, entry.rank, source, entries, true);
    }
    RankingUser own = ranking.RankSelf();
    // The built-in list is no one's real standing: the own row places itself among what is shown.
    if (!ranking.listsServiceEntries()) return ShowOwnRow(own, PlaceInShownList(listed, own.score), source, entries, true);
    ShowOwnRow(own, 0, source, entries, false);  // a rough label until the services answer
    // If fill 3 sends the request and a list change starts fill 4, the answer for 3 is dropped,
    // since it would describe a row already rebuilt.
    int fill = fills_;
    Ref<RankingPanel> me(this);
    ranking.RequestSelfRank().OnComplete([me, fill, own, source, entries](const std::optional<int>& place) {
        RankingPanel* panel = me.Get();
        if (!panel || fill != panel->fills_) return;
        RankingUser placed = own;
        // No place from the service becomes 0, which makes RankingItem fall back to its rough
        // label.
        placed.rank = place.value_or(0);
        panel->ShowOwnRow(placed, placed.rank, source, entries, true);
    });
}

// The place a score takes in the shown list when it reaches the last listed score; 0 below it
// (the row then shows the rough label).
int RankingPanel::PlaceInShownList(const std::vector<RankingUser>& listed, int score) {
    // An empty list has no last entry to compare with, so it must be ruled out before back() is
    // read. A score equal to the last one still counts as placed.
    if (listed.empty() || score <= 0 || score < listed.back().score) return 0;
    return RankingItem::PlaceAmong(listed, score);
}

void RankingPanel::ShowOwnRow(RankingUser user, int selfRank, const char* source, int entries, bool settled) {
    user.rank = selfRank;
    if (self) self->Init(user, RankingItem::kOwnRow);
    // Only a settled rank is traced, so the provisional label shown during a request leaves no
    // event.
    if (settled) Trace::Emit("leaderboard", {{"entries", entries}, {"source", source}, {"selfRank", selfRank}});
}

std::string RankingPanel::CountdownText(double secondsLeft) {
    // Rounds down and stops at zero: 77400.9 seconds becomes 77400, which gives 21 hours, 30
    // minutes and 0 seconds.
    auto left = static_cast<long long>(std::max(0.0, std::floor(secondsLeft)));
    int hours = static_cast<int>(left / 3600 % 24);
    int minutes = static_cast<int>(left / 60 % 60);
    int seconds = static_cast<int>(left % 60);
    return fmt::format("The leaderboard will be updated in {}:{}:{}", Ultils::FormatNumberTime(hours),
                       Ultils::FormatNumberTime(minutes), Ultils::FormatNumberTime(seconds));
}

void RankingPanel::StartCountdown() {
    // The loop in Countdown does not end by itself, so the old one must be stopped or two would
    // write the same text.
    StopSequence(countdown_);
    countdown_ = StartSequence(Countdown());
}

Sequence RankingPanel::Countdown() {
    double period = NimboController::Instance()->GetRemoteConfig<int>("RankingFetchTime", 0);
    // The configured period is in minutes, hence the factor 60. The target is fixed when the
    // countdown starts; a new fetch time or period counts from the next StartCountdown.
    double target = DataManager::Instance().playerData.rankingFetchTime + period * 60;
    for (;;) {
        // The remaining time is worked out from the clock at every tick, so late ticks do not add
        // up to an error.
        if (txtCountdown) txtCountdown->SetText(CountdownText(target - RankingController::LocalNow()));
        co_await Wait::Realtime(1);
    }
}

void RankingPanel::OnBtnCloseClicked() {
    Ultils::PlayTap();
    Hide();
}

void RankingPanel::OnBtnShareClicked() {
    Ultils::PlayTap();
    UIController* ui = UIController::Current();
    if (BasePanel* share = ui ? ui->sharePopup : nullptr) share->ForceShow();  // over the leaderboard
}
