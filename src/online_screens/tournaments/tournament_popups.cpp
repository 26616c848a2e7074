// The popups of the two score tournaments. Each template names its league (`<TournamentLeaderboard league="Star"/>`);
// the rest is the same for both, told by the controller's description (tournaments/score_tournament.h).
#include "backend/score_slots.h"
#include "core/game_controller.h"
#include "core/market.h"
#include "core/messages.h"
#include "core/popup.h"
#include "core/popup_queue.h"
#include "core/profile.h"
#include "core/screen_roles.h"
#include "core/touch_gate.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "engine/ui/text_field.h"
#include "events/reward.h"
#include "events/reward_row.h"
#include "events/reward_share.h"
#include "locale/locale_manager.h"
#include "map/tournament_hooks.h"
#include "online_screens/tournaments/leaderboard_rows.h"
#include "online_screens/tournaments/league_widgets.h"
#include "save/level_data.h"
#include "save/player_counters.h"
#include "screens/social/social_widgets.h"
#include "services/analytics.h"
#include "services/messaging.h"
#include "social/facebook_helper.h"

namespace puffmere {
namespace {

constexpr std::string_view namePopup = "Prefabs/Popups/TournamentSetName";
// After this long without a list, the leaderboard says that it cannot be had.
constexpr float listWait = 15;

void queueOnMap(std::string path) {
    if (controller().map) controller().map->AddDetailsInPopupList({std::move(path), PopupPriority::League, {}, {}});
}

void nextTournamentPopup() {
    if (!controller().map) return;
    if (auto* hooks = controller().map->object().tryGet<TournamentHooks>()) hooks->CheckForTournamentPopup();
}

// A popup of one league's tournament.
class LeaguePopup : public Popup {
protected:
    ScoreTournament& tournament() const { return scoreTournament(league_); }
    const ScoreTournamentKind& kind() const { return kindOf(league_); }

private:
    void configure(const Markup& markup) override { league_ = leagueOf(markup); }
    League league_ = League::Blast;
};

// The slot's ranking, with the player's climb since it was last shown.
class TournamentLeaderboard : public LeaguePopup {
    void onCreate() override {
        analytics().LogScreenName(kind().leaderboardScreen);
        ScoreTournament& controllerOf = tournament();
        controllerOf.doShowLeaderboardInEpisode = false;
        controllerOf.ShowLeaderBoardAfterDelayon = false;
        controllerOf.isRewardpopupViewed = false;
        touchGate().DisableTouchForDelay(1);
        closeOn("btn-close");
        // Asked before listening: the answer always comes in a later frame.
        controllerOf.GetUsersList();
        listen(controllerOf.OnTournamentUserListFetched, [this] { start(FillData(), "FillData"); });
        listen(controllerOf.OnTournamentDataFetched, [this](bool takesPart) {
            if (!takesPart) close();
        });
        if (league() == League::Star)
            UpdateTournamentButtonClick(League::Star, profile().UniqueId, controllerOf.TournamentId);
        after(listWait, [this] { ThresholdPassed(); }, "StartThersholdTimer");
        const bool over = controllerOf.RemainingTime() <= 0;
        setShown("Timer/Text_Timer", !over);
        setShown("Timer/Finished", over);
    }

    League league() const { return kind().league; }

    void ThresholdPassed() {
        if (!doUpdateResults_) return;
        doUpdateResults_ = false;
        part("Spinner").hide();
        setText("txtLoading", "common_msg_1");
    }

    Routine FillData() {
        if (!doUpdateResults_) co_return;
        doUpdateResults_ = false;
        cancelCalls("StartThersholdTimer");
        part("txtLoading").hide();
        part("Spinner").hide();
        LeaderboardRows& rows = part<LeaderboardRows>("Board");
        const ScoreTournament& held = tournament();
        rows.fill(held.lstTournamentPlayersDetails,
                  {.nameCut = kind().nameCut,
                   .ownName = kind().ownRowShowsLocalName ? PlayerCounters::GetUserName(true, false) : "",
                   .ownTotal = held.TournamentTotalScore});
        if (!rows.hasOwnRow()) co_return;
        const int oldRank = held.lastSeenRank(rows.ownRank());
        if (oldRank == rows.ownRank()) co_return;
        co_await rows.climb(oldRank);
        held.storeLastSeenRank(rows.ownRank());
    }

    void onDestroy() override {
        const ScoreTournament& held = tournament();
        if (held.UserRank >= 1) held.storeLastSeenRank(held.UserRank);
        if (held.doShowRewardScreen) queueOnMap(std::string(kind().popup) + "_Winner");
    }

    bool doUpdateResults_ = true;
};
REGISTER_COMPONENT(TournamentLeaderboard);

// What the rank has won, claimed by itself two seconds after it opens. The controller pays once the cloud has marked
// the claim, also when this popup has gone by then.
class Tournament_winner : public LeaguePopup {
    void onCreate() override {
        analytics().LogScreenName(kind().rewardsScreen);
        closeOn("btn-close", {.delay = kind().league == League::Star ? 0.4f : 0});
        onPress("btn-claim", [this] { OnClaim(); }, {.delay = 0.5f});
        offerShare();
        ScoreTournament& held = tournament();
        CurrentRank = held.UserRank;
        part("btn-claim").hide();
        part("Loading").hide();
        if (!held.doShowRewardScreen || CurrentRank < 1) {
            // A prize that was paid with no popup to wait for it, as at a launch after the claim, is shown as claimed.
            if (const std::optional<PaidPrize> paid = held.prizeToShow()) return showPaid(held, *paid);
            // A popup that was queued before the tournament went claims nothing.
            return after(0, [this] { close(); });
        }
        showPrize(held.TournamentTotalScore);
        touchGate().DisableTouchForDelay(2);
        after(2, [this] { OnClaim(); }, "OnClaim");
    }

    void showPaid(ScoreTournament& held, const PaidPrize& paid) {
        CurrentRank = paid.rank;
        showPrize(paid.total);
        claimed_ = true;
        part("Claimed").show();
        held.prizeShown();
    }

    void showPrize(int total) {
        const std::string badge = fmt::format("tournament-badge-{}", std::clamp(CurrentRank, 1, 4));
        part<Image>("Badge").setSprite(badge);
        part<Text>("Badge/Rank").setText(CurrentRank);
        setString("txt-blastCount", std::to_string(total));
        Object& items = part("ObjectsContainer");
        items.destroyChildren();
        const TournamentRewardDetails* prize = rewardOfRank(kind().league, CurrentRank);
        if (!prize) return;
        for (const auto& [id, amount] : prize->RewardList) {
            Object& item = instantiate("Tournament/RewardItem", items);
            item.name = fmt::format("Reward-{}", id);
            item.get<Image>("icon").setSprite(id == 20   ? std::string("power-12")
                                              : id == 99 ? std::string("tournament-trophy")
                                                         : fmt::format("power-{}", id));
            item.get<Text>("icon/text").setText(id == 20 ? fmt::format("{}h", amount) : std::to_string(amount));
        }
        items.scale = Vec2(CurrentRank == 1 ? 0.7f : CurrentRank == 2 ? 0.8f : 1.f) * items.scale.x;
    }

    void OnClaim() {
        if (claimed_) return;
        if (!isInternetAvailable()) {
            touchGate().EnableTouch();
            part("btn-claim").show();
            ShowMessage("txt_note", "common_msg_1");
            return;
        }
        part("Loading").show();
        part("btn-claim").hide();
        after(listWait, [this] { part("Loading").hide(); }, "FinishLoading");
        tournament().CallClaim(guardedStatus([this](RequestStatus status) {
            cancelCalls("FinishLoading");
            part("Loading").hide();
            if (status != RequestStatus::Success) {
                part("btn-claim").show();
                ShowMessage("txt_note", "common_msg_1");
                return;
            }
            claimed_ = true;
            part("Claimed").show();
        }));
    }

    // Without the social network there is no one to tell.
    void offerShare() {
        setShown("Bottom-Panel", market().ISFACEBOOKAVAILABLE);
        auto& share = object().add<RewardShare>();
        const bool star = kind().league == League::Star;
        share.delayWhenLoggedIn = star ? 0.5f : 0;
        share.delayAfterLogin = star ? 0.5f : 1;
        onPress("Bottom-Panel/btn-share",
                [&share] { share.share(GetLocaleString("txtRewardFbMsg"), GetLocaleString("txtRewardFbTitle")); },
                {.delay = 0.5f});
        listen(share.shared, [this] { OnShareCompleted(); });
    }

    // The blast popup has done its work once shared; the star one stays for a second share, after which it goes.
    void OnShareCompleted() {
        part("Bottom-Panel/btn-share").hide();
        if (kind().league == League::Blast || std::exchange(isOtherShare, true)) close();
    }

    std::function<void(RequestStatus)> guardedStatus(std::function<void(RequestStatus)> reply) {
        return [life = life(), reply = std::move(reply)](RequestStatus status) {
            if (life) reply(status);
        };
    }

    int CurrentRank = 0;
    bool claimed_ = false;
    bool isOtherShare = false;
};
REGISTER_COMPONENT(Tournament_winner);

// How a slot finished for a player who won nothing. Closing it ends the tournament on the device.
class TournamentClosedScreen : public LeaguePopup {
    void onCreate() override {
        ScoreTournament& held = tournament();
        held.isRewardpopupViewed = false;
        analytics().LogScreenName(kind().closedScreen);
        const IntPref shown{std::string(kind().completeCountKey)};
        const int before = shown.get();
        shown.set(before + 1);
        if (before == 0) messaging().SubscribeTopics(kind().firstTopic, Topics::NONE);
        if (before == 2) messaging().SubscribeTopics(kind().thirdTopic, kind().firstTopic);
        touchGate().DisableTouchForDelay(1);
        closeOn("btn-close");
        closeOn("btn-ok");
        const std::string_view between = kind().league == League::Star ? "\n" : " ";
        setString("txtLoading", GetLocaleString("txt_tournament_closed") + std::string(between) +
                                    GetLocaleString("txtGiftEventClose2"));
        part<LeaderboardRows>("Board").fill(
            held.lstTournamentPlayersDetails,
            {.ownName = PlayerCounters::GetUserName(true, false), .ownTotal = held.TournamentTotalScore});
        if (held.lstTournamentPlayersDetails.size() == 1) fillAlone(held);
    }

    // The player alone in the slot: the pinned row writes the place out and rings the player's picture. The blast
    // popup loads the picture and ends the tournament at once; the star one shows the ring over the drawn face, and
    // its pinned row, as it stands.
    void fillAlone(ScoreTournament& held) {
        Object* pinned = part<LeaderboardRows>("Board").pinned();
        if (!pinned) return;
        const bool blast = kind().league == League::Blast;
        FacebookHelper& facebook = FacebookHelper::Instance();
        const auto isMe = [&facebook](const auto& row) { return row.id == facebook.MeId; };
        const bool known = blast ? facebook.lstServerFriendData.find(facebook.MeId) != nullptr
                                 : std::ranges::any_of(facebook.lstPlayingFriendLevelData, isMe);
        if (facebook.isUserLoggedIn() && known) {
            Object& frame = pinned->child("img-frame");
            if (blast) showFriendPicture(frame.child("user-img"), facebook.MeId);
            frame.get<Image>().setEnabled(true);
            frame.child("user-img").show();
            frame.child("default-img").hide();
        }
        for (int badge = 1; badge <= 4; ++badge) pinned->child(fmt::format("badge-{}", badge)).hide();
        pinned->child("txt-userNumber").show();
        pinned->get<Text>("txt-userNumber").setText("1.");
        pinned->get<Text>("reward-panel/txt-reward").setText(groupDigits(held.TournamentTotalScore));
        if (blast) return held.ResetTournamentData();
        pinned->parent()->show();
    }

    void onDestroy() override { tournament().ResetTournamentData(); }
};
REGISTER_COMPONENT(TournamentClosedScreen);

// A player who has no name of their own: the social name, else the chosen one, is missing or is the short id.
bool hasNoNameOfTheirOwn() {
    const std::string name = PlayerCounters::GetUserName(false, false);
    return name.empty() || name == "Guest User" || name == DataBaseManager::GetShortUniqueId();
}

// The announcement of a tournament just entered. A player without a name is asked for one next.
class TournamentStartScreen : public LeaguePopup {
    void onCreate() override {
        analytics().LogScreenName(kind().startScreen);
        tournament().doShowStartScreen = false;
        touchGate().DisableTouchForDelay(1);
        closeOn("btn-close", {.delay = 0});
        closeOn("btn-ok", {.delay = 0});
    }

    void onDestroy() override {
        if (hasNoNameOfTheirOwn())
            queueOnMap(std::string(namePopup));
        else
            controller().afterReal(0, [] { nextTournamentPopup(); });
    }
};
REGISTER_COMPONENT(TournamentStartScreen);

// A name for the leaderboards, of at least two characters besides spaces; stored as typed.
class TournamentSetName : public Popup {
    void onCreate() override {
        auto& field = part<engine::TextField>("MessageText");
        listen(field.changed, [this](const std::string&) { OnValueChange(); });
        onPress("btn-send", [this] { OnSend(); }, {.delay = 0.5f});
        closeOn("btn-skip", {.delay = 0.5f});
        closeOn("btn-close");
        OnValueChange();
    }

    void OnValueChange() {
        const bool enough = trim(part<engine::TextField>("MessageText").value()).size() >= 2;
        part<engine::Button>("btn-send").interactable = enough;
        part("btn-send").opacity = enough ? 1.f : 0.6f;
    }

    void OnSend() {
        const std::string name = part<engine::TextField>("MessageText").value();
        if (trim(name).size() < 2) return;
        for (const League league : leagues) scoreTournament(league).UpdateUserName(name);
        DataBaseManager::Instance().UpdateUserData();
        close();
    }

    void onDestroy() override {
        controller().afterReal(0, [] { nextTournamentPopup(); });
    }
};
REGISTER_COMPONENT(TournamentSetName);

}  // namespace
}  // namespace puffmere
