// The friends' panel of a level, on the booster screen and the two result screens: the friends ranked by their
// score on the level with a life to send each, or, while fewer than two have played it, the player's score and
// friends to invite; logged out, an invitation to connect. The ranking itself is leaderboard.h.
#include "core/market.h"
#include "core/messages.h"
#include "core/profile.h"
#include "core/touch_gate.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "layout/orientation_detector.h"
#include "layout/per_orientation.h"
#include "locale/locale_manager.h"
#include "locale/locale_text.h"
#include "save/game_data_manager.h"
#include "screens/social/friend_picker.h"
#include "screens/social/social_widgets.h"
#include "services/adverts/banner.h"
#include "shop/booster_screen.h"
#include "social/facebook_helper.h"
#include "social/friend_progress.h"
#include "social/friend_selection.h"
#include "social/leaderboard.h"
#include "social/request_texts.h"
#include "social/server_data_manager.h"

namespace puffmere {
namespace {

constexpr int invitesShown = 10;
constexpr float actionLimit = 10;

}  // namespace

class Display_SocialData : public Panel {
public:
    int LevelNo = 1;
    int CurrentLevelScore = 0;
    // After building, the friends' data of the next two levels; or, without that, of this level and the next.
    bool isFetchLevels = false;
    bool isLevelStart = false;

    int rowsShown() const { return part("FriendList-Panel").childCount(); }

private:
    void configure(const Markup& markup) override {
        markup.read("isFetchLevels", isFetchLevels);
        markup.read("isLevelStart", isLevelStart);
    }

    void onCreate() override {
        pressed(&part("btn-connect"), [this] { FBLoggedIn(); });
        pressed(&part("btn-invitePopup"), [this] { OnInviteClick(); });
        onPress("btn-inviteAll", [this] { OnInviteAllButtonClick(); }, {.delay = 0});
        listenWhileLive(FacebookHelper::OnServerFatchResponse, [this] { HandleOnServerFatchResponse(); });
        listenWhileLive(FacebookHelper::OnFBLoginResponse, [this] { HandleOnFBLoginResponse(); });
        listenWhileLive(FacebookHelper::OnFBDisplayScreen, [this] { HandleOnResponse(); });
        // Friends who arrive while the panel is open (a slow network) have their scores on the level asked for, and
        // the answer builds the panel again.
        listenWhileLive(OnFriendsLastUnlockedLevelFetched, [this] { askFriendsScores(); });
        listenWhileLive(AdMobController_Banner::OnAdBannerShowing, [this] { Check_Display_Container(); });
        // A turn decides whether the banner can stand where the connect prompt would.
        // The other shape shows another stretch of the list, in which the player's own row may now stand.
        listenWhileLive(OrientationDetector::OnOrientationChanged, [this](Orientation) {
            if (!FacebookHelper::Instance().isUserLoggedIn()) return Check_Display_Container();
            if (pinWanted_) pinWhileOutOfSight();
        });
    }

    // On the booster screen a press first takes away its video help, if that is showing, and does nothing else.
    void pressed(Ref<Object> button, std::function<void()> action) {
        listen(button->get<Button>().clicked, [this, button, action = std::move(action)] {
            if (!touchGate().isTouchAvailable()) return;
            if (const Ref<Object> host = object().parent())
                if (auto* screen = host->tryGet<BoosterScreen>(); screen && screen->DisableVideoHelp()) return;
            press(*this, button, action, {.delay = 0.5f});
        });
    }

    void onEnable() override {
        if (!market().ISFACEBOOKAVAILABLE) {
            object().hide();
            return layOutHost();
        }
        LevelNo = session().LevelNo;
        isRecordDisplay = false;
        inviteStart_.reset();
        const LevelData* record = gameData().levels.GetLevelData(LevelNo);
        CurrentLevelScore = record ? record->LevelScore : 0;
        Check_Display_Container();
    }

    void onDisable() override {
        cancelAllCalls();
        loading_.stop();
        Remove_All_Object();
    }

    void Check_Display_Container() {
        const bool loggedIn = market().ISFACEBOOKAVAILABLE && FacebookHelper::Instance().isUserLoggedIn();
        Remove_All_Object();
        setShown("Data_container", false);
        if (loggedIn && isInternetAvailable()) {
            setShown("Plate", true);
            layOutHost();
            setShown("Default_container", false);
            setShown("leaderboard", true);
            setShown("leaderboard/Load", true);
            cancelCalls("DisplayLeaderBoard_Data");
            after(DisplayLeaderTime, [this] { DisplayLeaderBoard_Data(); }, "DisplayLeaderBoard_Data");
            return;
        }
        // The banner advert takes the place of the connect prompt, and an empty plate would be left. No banner is shown
        // in landscape, so there the prompt stays.
        const bool bannerShows = AdMobController_Banner::Instance().isBannerDownloaded && !isLandscape();
        const bool prompt = !(isInternetAvailable() && bannerShows);
        setShown("Default_container", prompt);
        setShown("Plate", prompt);
        layOutHost();
        setShown("leaderboard", false);
    }

    // In landscape the host's box leaves the bottom to this panel only while the panel shows something there.
    void layOutHost() {
        const Ref<Object> host = object().parent();
        if (!host) return;
        for (const Ref<OrientaionScaleChanges>& lifted : host->all<OrientaionScaleChanges>())
            if (!lifted->landscapeWhile.empty()) lifted->layOut();
        for (const Ref<FitOnScreen>& fitted : host->all<FitOnScreen>())
            if (!fitted->landscapeWhile.empty()) fitted->layOut();
    }

    void DisplayLeaderBoard_Data() {
        FacebookHelper& social = FacebookHelper::Instance();
        if (social.lstServerFriendData.size() <= 1) social.getFriendData();
        social.Check_Level_User_Score(LevelNo);
        // A score made as a guest on this level counts for the player.
        LevelScores& scores = social.lstPlayingFriendLevelData;
        if (const PlayingFriendsLevelData* guest = scores.find(std::string(guestId), LevelNo)) {
            const int guestScore = guest->score;
            scores.remove(guestId, LevelNo);
            if (social.MeId != guestId) scores.raise(social.MeId, LevelNo, guestScore);
        }
        // The panel only draws what is known: the booster screen and a login ask for the scores, and their answer
        // brings the panel back here.
        const Building building;
        Remove_All_Object();
        setShown("leaderboard/Load", false);
        if (scores.onLevel(LevelNo).size() > 1)
            DisplayLeaderBoard_Data_1();
        else
            ShowInvitableFriends();
        Fetch_Level_Data();
    }

    void DisplayLeaderBoard_Data_1() {
        FacebookHelper& social = FacebookHelper::Instance();
        std::vector<FriendLevelScore> entries;
        for (const PlayingFriendsLevelData& entry : social.lstPlayingFriendLevelData.onLevel(LevelNo))
            entries.push_back({entry.id, entry.score});
        const FriendLeaderboard board = rankFriends(
            entries, social.MeId, [&](std::string_view id) { return social.lstServerFriendData.contains(id); });
        setShown("Data_container", true);
        setShown("btn-inviteAll", false);
        setText("txt_name", "txt_friendsLeaderboard");
        Object& panel = part("FriendList-Panel");
        for (const LeaderboardRow& entry : board.rows) {
            const ServerFriendsData& friendRow = *social.lstServerFriendData.find(entry.id);
            Object& row = instantiate("Prefabs/Popups/Server_Container", panel);
            row.name = "leaderboard_" + std::to_string(entry.rank);
            row.get<Text>("name_txt").setText(shownName(friendRow.name, 11, 10));
            row.get<Text>("score").setText(groupDigits(entry.score));
            row.get<Text>("rank_txt").setText(std::to_string(entry.rank) + ".");
            showFriendPicture(row.child("FBLevelFRImg_frame/FBLevelFRImg"), entry.id);
            row.child("icon_crown").setActive(entry.rank == 1);
            const bool me = entry.id == social.MeId;
            row.child("disable_life").setActive(!me);
            row.child("btn_sendlife").setActive(!me && friendRow.canSendLife);
            Ref<Object> button = &row.child("btn_sendlife");
            pressed(button, [this, id = entry.id, button] { OnSendLifeButtonClick(id, button); });
            if (me) ownRow_ = &row;
        }
        if (board.pinned()) fillPinnedRow(board);
    }

    // The player's own place, at the list's start, when it lies beyond the first three and their row in the list is
    // out of sight; the template's list makes room for it.
    void fillPinnedRow(const FriendLeaderboard& board) {
        FacebookHelper& social = FacebookHelper::Instance();
        const ServerFriendsData* me = social.lstServerFriendData.find(social.MeId);
        if (!me) return;
        Object& area = part("scroll_container_user");
        Ref<Object> row = area.find("Server_Container");
        if (!row) {
            row = &instantiate("Prefabs/Popups/Server_Container", area);
            row->name = "Server_Container";
        }
        row->get<Text>("name_txt").setText(shownName(me->name, 10, 9));
        row->get<Text>("score").setText(groupDigits(board.myScore));
        row->get<Text>("rank_txt").setText(std::to_string(board.meRank) + ".");
        showFriendPicture(row->child("FBLevelFRImg_frame/FBLevelFRImg"), me->id);
        row->child("icon_crown").hide();
        row->child("disable_life").hide();
        row->child("btn_sendlife").hide();
        pinWanted_ = true;
        pinWhileOutOfSight();
    }

    // Where the whole list fits, or the player's row stands in the stretch shown, a pinned row would show the player
    // twice. Whether it is in sight is known once the list has given the row its place, at a frame's end; the list
    // then makes room for the pin in the same frame.
    void pinWhileOutOfSight() {
        part("scroll_container_user").hide();
        restart(decidePin(), "decidePin");
    }
    Routine decidePin() {
        co_await endOfFrame();
        // A row the list has not placed yet stands at its start.
        while (ownRow_ && ownRow_->position.x <= 0) {
            co_await nextFrame();
            co_await endOfFrame();
        }
        const Object& list = part("scroll_container");
        if (ownRow_ && ownRow_->active()) {
            const Rect view = list.worldRect(), own = ownRow_->worldRect();
            if (own.min.x >= view.min.x - 0.5f && own.max.x <= view.max.x + 0.5f) co_return;
        }
        part("scroll_container_user").show();
        for (const Ref<Layout>& layout : list.all<Layout>()) layout->layOut();
    }

    void ShowInvitableFriends() {
        FacebookHelper& social = FacebookHelper::Instance();
        setShown("Data_container", true);
        setText("txt_name", "txt_txtInviteFriends");
        const auto levelEntries = social.lstPlayingFriendLevelData.onLevel(LevelNo);
        const int myScore = levelEntries.empty() ? CurrentLevelScore : levelEntries.front().score;
        const ServerFriendsData* me = social.lstServerFriendData.find(social.MeId);
        shownInvites_.clear();
        setShown("txt-nobodyToInvite", false);
        if (!me) return;
        Object& panel = part("FriendList-Panel");
        Object& own = instantiate("Prefabs/Popups/Server_Container_Invite", panel);
        own.name = "ServerContainer_0";
        own.get<Text>("score").setText(groupDigits(myScore));
        own.child("btn_invite").hide();
        own.get<Text>("name_txt").setText(shownName(me->name, 7, 6, false));
        showFriendPicture(own.child("FBLevelFRImg_frame/FBLevelFRImg"), me->id);
        own.child("user").show();

        // Each showing offers the next friends; built again within it, the panel keeps the page that it offered.
        const InviteDirectory& invitable = social.lstInviteFriendData;
        if (!inviteStart_) inviteStart_ = prefs::InviteDispalySocialList.get();
        const Page page = wrapPage(static_cast<int>(invitable.size()), *inviteStart_, invitesShown);
        if (page.nextStart) prefs::InviteDispalySocialList.set(*page.nextStart);
        for (size_t i = 0; i < page.positions.size(); ++i) {
            const InviteFriendsData& friendRow = invitable[static_cast<size_t>(page.positions[i])];
            shownInvites_.push_back(friendRow.id);
            Object& row = instantiate("Prefabs/Popups/Server_Container_Invite", panel);
            row.name = "ServerContainer_" + std::to_string(i + 1);
            row.get<Text>("name_txt").setText(shownName(friendRow.name, 7, 6));
            row.child("score").hide();
            row.child("user").hide();
            showFriendPicture(row.child("FBLevelFRImg_frame/FBLevelFRImg"), friendRow.id);
            pressed(&row.child("btn_invite"), [this, id = friendRow.id] { sendInvite({id}); });
        }
        setShown("btn-inviteAll", !shownInvites_.empty());
        // Nobody to invite: the panel says why rather than standing empty beside the player's own row. A player who
        // has friends is told that none of them has played the level yet, once their scores have come.
        const bool scoresComing = !social.friendsOnly().empty() && ServerDataManager::Instance().isAsking(LevelNo);
        setShown("leaderboard/Load", shownInvites_.empty() && scoresComing);
        setShown("txt-nobodyToInvite", shownInvites_.empty() && !scoresComing);
        if (shownInvites_.empty())
            setText("txt-nobodyToInvite", !social.friendsOnly().empty()      ? "txt_friendsNotOnLevel"
                                          : FacebookHelper::reachesAccount() ? "txt_nobodyToInvite"
                                                                             : "txt_nobodyToInviteHere");
    }

    void Fetch_Level_Data() {
        FacebookHelper& social = FacebookHelper::Instance();
        const int level = session().LevelNo;
        if (isFetchLevels) {
            isRecordDisplay = true;
            social.GetFriendsSingleLevelData({std::to_string(level + 1), std::to_string(level + 2)});
        } else if (isLevelStart) {
            isRecordDisplay = true;
            social.GetFriendsSingleLevelData({std::to_string(level), std::to_string(level + 1)});
        }
    }

    // The first answer since the panel was shown builds it again. Friends' scores that come later are shown too,
    // unless an answer is awaited. What a panel's own build raises (the friends' data it asks for is answered at once
    // when nothing is to be asked) brings nothing new: built again for it, a panel would build itself, or two panels
    // each other, at every frame.
    void HandleOnServerFatchResponse() {
        if (Building::now || busy_ || !FacebookHelper::Instance().isUserLoggedIn()) return;
        if (!isRecordDisplay) {
            isRecordDisplay = true;
            return Check_Display_Container();
        }
        if (!hasCall("DisplayLeaderBoard_Data") && !rebuilding_) {
            rebuilding_ = true;
            after(0, [this] {
                rebuilding_ = false;
                if (!busy_) DisplayLeaderBoard_Data();
            });
        }
    }

    // The scores of a level that has not been answered in this run.
    void askFriendsScores() {
        if (!FacebookHelper::Instance().isUserLoggedIn()) return;
        const std::vector<int>& fetched = ServerDataManager::Instance().lstFetchedLevelNo;
        if (std::ranges::find(fetched, LevelNo) == fetched.end()) GetUserFriendsLevelsScore(LevelNo);
    }

    void HandleOnFBLoginResponse() {
        // The theme episode keeps its panel as it is, but for the very first level.
        if (session().isSpecialEpisodeOpen && !(LevelNo == 1 && profile().LastUnlockedLevel < 3)) return;
        if (!FacebookHelper::Instance().isUserLoggedIn()) return Check_Display_Container();
        askFriendsScores();
        DisplayLeaderTime = 3;
        after(
            2,
            [] {
                prefs::isFetchFirstTime.set(1);
                const int level = session().LevelNo;
                FacebookHelper::Instance().GetFriendsSingleLevelData(
                    {std::to_string(level), std::to_string(level + 1)});
            },
            "FB_LoginFetch_Level_Data");
        loading_.stop();
        Check_Display_Container();
    }

    // The player's progress came back after a login: a booster screen for a level that is no longer the newest goes.
    void HandleOnResponse() {
        if (!FacebookHelper::Instance().isUserLoggedIn()) return;
        if (LevelNo != profile().LastUnlockedLevel && windows().PeekWindowName() == "Loading_indicator_boost")
            return windows().close(windows().PeekWindow());
        if (isRecordDisplay) return;
        isRecordDisplay = true;
        Check_Display_Container();
    }

    void FBLoggedIn() {
        if (!isInternetAvailable()) return showFacebookConnectFailed();
        setShown("Default_container", false);
        setShown("leaderboard", true);
        setShown("leaderboard/Load", true);
        FacebookHelper::Instance().Login([self = Ref(this)](bool loggedIn) {
            if (!self || loggedIn) return;
            self->loading_.stop();
            self->Check_Display_Container();
        });
    }

    // Offline, the picker would list friends whom nothing can reach.
    void OnInviteClick() {
        if (!isInternetAvailable()) return showNoConnection();
        if (const Ref<FriendPicker> picker = windows().open<FriendPicker>("Prefabs/Popups/p_FBInviteFriends"))
            picker->LoadInviteFriendsData(false);
    }

    void OnInviteAllButtonClick() {
        if (!shownInvites_.empty()) sendInvite(shownInvites_);
    }

    void sendInvite(std::vector<std::string> ids) {
        if (busy_) return;
        if (!isInternetAvailable()) return showNoConnection();
        busy_ = true;
        loading_.start(*this, actionLimit);
        sendRequest(RequestOrigin::LeaderboardInvite, ids, [self = Ref(this)](bool) {
            if (!self) return;
            self->busy_ = false;
            self->loading_.stop();
        });
    }

    // The answer hides the button of the friend it was sent to.
    void OnSendLifeButtonClick(const std::string& id, Ref<Object> button) {
        if (busy_) return;
        if (!isInternetAvailable()) return showNoConnection();
        busy_ = true;
        loading_.start(*this, actionLimit);
        sendRequest(RequestOrigin::LeaderboardLife, {id}, [self = Ref(this), button](bool sent) {
            if (!self) return;
            self->busy_ = false;
            self->loading_.stop();
            if (sent && button) button->hide();
            sayWhenLifeRequestWent(sendLife, sent ? 1 : 0);
        });
    }

    void Remove_All_Object() {
        if (const Ref<Object> panel = object().find("Data_container/scroll_container/FriendList-Panel"))
            panel->destroyChildren();
        if (const Ref<Object> user = object().find("Data_container/scroll_container_user")) user->hide();
        pinWanted_ = false;
        ownRow_ = {};
        stop("decidePin");
        // The invite panel's word stands where the leaderboard's rows would.
        if (const Ref<Object> note = object().find("Data_container/txt-nobodyToInvite")) note->hide();
    }

    // Held while a panel builds itself: what is raised meanwhile is the build's own echo.
    struct Building {
        static inline bool now = false;
        const bool before = std::exchange(now, true);
        Building() = default;
        ~Building() { now = before; }
        Building(const Building&) = delete;
        Building& operator=(const Building&) = delete;
    };

    float DisplayLeaderTime = 0.01f;
    bool isRecordDisplay = false;
    // Where this showing's page of friends to invite starts.
    std::optional<int> inviteStart_;
    bool rebuilding_ = false;
    bool busy_ = false;
    // The player's row in the list, and whether their place is one to pin.
    Ref<Object> ownRow_;
    bool pinWanted_ = false;
    std::vector<std::string> shownInvites_;
    SocialLoading loading_;
};
REGISTER_COMPONENT(Display_SocialData);

// Keeps a friends' panel on the bottom edge of its canvas, whichever way the screen is turned.
class FB_leaderboardPositionSetter : public Component {
    void onCreate() override {
        listenWhileLive(OrientationDetector::OnOrientationChanged, [this](Orientation) { OnOrientationChanged(); });
    }
    void onEnable() override { OnOrientationChanged(); }

    void OnOrientationChanged() {
        const Ref<Object> canvas = object().parent();
        if (!canvas) return;
        object().position.y = (object().rect().size().y - canvas->rect().size().y) / 2;
    }
};
REGISTER_COMPONENT(FB_leaderboardPositionSetter);

}  // namespace puffmere
