/*
 * Shares a completed level as a post, and decides after a win whether the player may brag of
 * having passed friends. The level screen's component first brings the player's own friend row up
 * to date, and the brag check then compares that row and the friends' rows with the level just
 * played. Stored preferences carry the state between levels and between the popups, the share
 * buttons and the screen. A post goes out through FacebookHelper, and its answer comes back in a
 * callback that checks whether its owner still exists.
 */
#include "screens/social/post_level.h"

#include "core/constants.h"
#include "core/market.h"
#include "core/messages.h"
#include "core/profile.h"
#include "core/touch_gate.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "locale/locale_manager.h"
#include "social/facebook_helper.h"
#include "social/names.h"

namespace puffmere {
namespace {

// The level of the last brag popup; BragFriend offers no other for that level or a lower one.
const engine::IntPref BragLevel{"BragLevel"};
// 1 once the player has been found ahead of all friends, which keeps that popup from coming back
// at each new level. It returns to 0 when a friend is further on, so regaining the lead can be
// told again.
const engine::IntPref NumberOfBrag{"NumberOfBrag"};
// Despite its name, 1 switches brags off.
const engine::IntPref AllowBrag{"AllowBrag"};
// 1 after a successful post from the level screen or a share button; offerSharing then stays
// silent.
const engine::IntPref FBLevelCompletedShare{"FBLevelCompletedShare"};

constexpr std::string_view sharePicture = "ahead_all.png";
constexpr float shareLimit = 10;

std::string picture() { return FacebookHelper::Instance().FBPost_Image_Path + std::string(sharePicture); }

}  // namespace

void FB_PostLevel::onCreate() {
    // A share that waited for a login goes on once the player's progress has come back with it.
    listenWhileLive(FacebookHelper::OnFBDisplayScreen, [this] {
        // The flag is cleared before sharing, so one press gives one share and a later event finds
        // nothing waiting. The order also matters because share() may set the flag again.
        if (market().ISFACEBOOKAVAILABLE && std::exchange(isPressShare, false)) share();
    });
}

void FB_PostLevel::onEnable() {
    // A special episode counts its levels separately, so the number comes from its own field.
    LevelNo = session().isSpecialEpisodeOpen ? session().CurrentSpecialLevelNo : session().LevelNo;
    // A press left waiting from an earlier showing must not share the level shown now.
    isPressShare = false;
    if (market().ISFACEBOOKAVAILABLE) Post_Level();
}

// Raises the player's row to the furthest level known, without waiting for the server. With level
// 12 just played, a row at 12 becomes 13; if the profile already stands at 15, it becomes 15.
// BragFriend reads this row, so it relies on this having run first.
void FB_PostLevel::Post_Level() {
    FacebookHelper& social = FacebookHelper::Instance();
    ServerFriendsData* me = social.friendRow(social.MeId);
    if (!me) return;
    FB_Level = me->LastUnlockLevel;
    if (LevelNo >= FB_Level) FB_Level = LevelNo + 1;
    FB_Level = std::max(FB_Level, profile().LastUnlockedLevel);
    for (const ServerFriendsData* other : social.friendsOnly())
        if (other->LastUnlockLevel > LevelNo) NumberOfBrag.set(0);
    me->LastUnlockLevel = FB_Level;
}

// Offline, only the message is shown. Logged out, the press is remembered and the login started; a
// failed login forgets the press, and a successful one leaves it for the OnFBDisplayScreen
// listener.
void FB_PostLevel::share() {
    if (!isInternetAvailable()) {
        touchGate().DisableTouchForDelay();
        return showFacebookConnectFailed();
    }
    if (!FacebookHelper::Instance().isUserLoggedIn()) {
        isPressShare = true;
        FacebookHelper::Instance().Login([self = Ref(this)](bool loggedIn) {
            if (!self || loggedIn) return;
            self->loading_.stop();
            self->isPressShare = false;
            touchGate().DisableTouchForDelay();
        });
        return;
    }
    btnFBShare();
}

void FB_PostLevel::btnFBShare() {
    loading_.start(*this, shareLimit);
    // The touch lock of 2.5 outlasts the 0.5 wait before the post is asked for, so a second press
    // cannot start another meanwhile.
    touchGate().DisableTouchForDelay(2.5f);
    after(0.5f, [this] { SetPostImage(); }, "SetPostImage");
}

void FB_PostLevel::SetPostImage() {
    const std::string level = std::to_string(LevelNo);
    FacebookHelper::Instance().PostMessageDialog(
        market().FBSTORELINK, "I've completed Level " + level + " in Puffmere by Wendlow!", picture(),
        "Level " + level + " Completed", [self = Ref(this)](bool posted) {
            if (!self) return;
            self->loading_.stop();
            touchGate().DisableTouchForDelay();
            if (posted) FBLevelCompletedShare.set(1);
        });
}

// Opens at most one brag popup for a newly won level. Having no friends also resets the
// all-friends mark, so the first friends to be passed can still bring that popup.
void FB_PostLevel::BragFriend() {
    FacebookHelper& social = FacebookHelper::Instance();
    const ServerFriendsData* me = social.friendRow(social.MeId);
    if (!me || !isInternetAvailable() || BragLevel.get() >= LevelNo) return;
    // Keeps out replays of old levels: with the player's row at 13, level 12 goes on (12 < 12 is
    // false) while level 8 returns.
    if (!social.isUserLoggedIn() || LevelNo < me->LastUnlockLevel - 1 || AllowBrag.get() != 0) return;
    const std::vector<const ServerFriendsData*> friends = social.friendsOnly();
    if (friends.empty()) return NumberOfBrag.set(0);
    // A friend whose newest level equals the one just won counts as passed, so only a higher one
    // spoils the lead. After level 12, friends at 12 and 9 leave the player ahead, while one at 13
    // does not.
    const bool ahead = std::ranges::none_of(friends, [&](const auto* row) { return row->LastUnlockLevel > LevelNo; });
    std::string_view popup;
    if (ahead) {
        if (NumberOfBrag.get() == 0) popup = "Prefabs/Popups/p_FB_AheadAll";
        NumberOfBrag.set(1);
    } else {
        NumberOfBrag.set(0);
        // Someone is still further on, but a friend standing exactly at this level has just been
        // passed, which is enough for the single popup.
        if (std::ranges::any_of(friends, [&](const auto* row) { return row->LastUnlockLevel == LevelNo; }))
            popup = "Prefabs/Popups/p_FB_Ahead";
    }
    if (popup.empty()) return;
    // Recorded only when a popup is really opened, so a level that brought none does not count as
    // bragged about.
    BragLevel.set(LevelNo);
    windows().open(popup);
}
void FB_PostLevel::offerSharing() {
    const bool episodeEnds = LevelNo % Constants::TotalLevelsInEpisode == 0;
    // True for the newest level: with 21 as the last unlocked, level 20 passes and level 10 does
    // not.
    const bool firstWin = LevelNo + 1 >= profile().LastUnlockedLevel;
    if (!market().ISFACEBOOKAVAILABLE || session().isSpecialEpisodeOpen || !isInternetAvailable()) return;
    // The offer gives way to any window already open and is not made once a share has gone out.
    if (!episodeEnds || !firstWin || FBLevelCompletedShare.get() == 1 || !windows().empty()) return;
    windows().open("Prefabs/Popups/p_enjoySharing");
}

REGISTER_COMPONENT(FB_PostLevel);

// Both brag popups: the player, and in the single one the friend just passed; publish, or switch brags off.
class FB_AheadFriend : public Popup {
    void onCreate() override {
        onPress("btn-brag", [this] { OnPublishBtnClick(); }, {.delay = 0.5f});
        closeOn("btn-close", {.delay = 0.5f});
        onPress("btn-checkmark", [this] { onCheckBtnClick(); }, {.delay = 0});
        // Both popups use this component, and the object's name tells which it is: one containing
        // "AheadAll" skips the friend's picture and name.
        isAheadAll = object().name.find("AheadAll") != std::string::npos;
    }

    void onEnable() override {
        LevelNo = session().LevelNo;
        FacebookHelper& social = FacebookHelper::Instance();
        showMark();
        if (const ServerFriendsData* me = social.friendRow(social.MeId)) {
            showFriendPicture(part("box_1/FBLevelFRImg"), me->id, PictureWait::WithSpinner);
            setString("box_1/txt_name", shownName(me->name, 7, 7, false));
        }
        if (isAheadAll) return;
        std::vector<const ServerFriendsData*> passed;
        // The same test as in BragFriend, so the friends found here are those that made the popup
        // open.
        for (const ServerFriendsData* row : social.friendsOnly())
            if (row->LastUnlockLevel == LevelNo) passed.push_back(row);
        if (passed.empty()) return;
        FriendName = std::string(firstWord(passed.front()->name));
        const bool several = passed.size() > 1;
        // The first friend is named and the rest are counted: three passed friends give one name
        // and the number 2. The full stop added below ends the sentence that OnPublishBtnClick
        // builds from this text.
        if (several) FriendName += " & " + std::to_string(passed.size() - 1) + " Other";
        FriendName += ".";
        // The sentence has room for the whole first name; the label under the picture has not.
        setString("txt-msg-1", GetLocaleString(several ? "txt_bragAhead1" : "txt_bragAhead2",
                                               std::string(firstWord(passed.front()->name))));
        showFriendPicture(part("box_2/FBLevelFRImg"), passed.front()->id, PictureWait::WithSpinner);
        setString("box_2/txt_name", shownName(passed.front()->name, 7, 7, false));
    }

    void OnPublishBtnClick() {
        FacebookHelper& social = FacebookHelper::Instance();
        if (!social.isUserLoggedIn()) return;
        const std::string level = std::to_string(LevelNo);
        const std::string linkName = isAheadAll ? "Passed level " + level + " and got ahead of all friends."
                                                : "Passed Level " + level + " and got ahead of you.";
        const std::string message =
            isAheadAll ? "Yeah! I got ahead of all friends" : "Yeah! I got ahead of " + FriendName;
        social.PostMessageDialog(market().FBSTORELINK, linkName,
                                 FacebookHelper::Instance().FBPost_Image_Path + "ahead_all.png", message,
                                 [self = Ref(this)](bool posted) {
                                     // A post that was cancelled or failed leaves the popup open,
                                     // so the player can try again.
                                     if (self && posted) self->close();
                                 });
    }

    // Stored at once rather than on closing, so the choice holds however the popup is left;
    // BragFriend reads it before the next brag.
    void onCheckBtnClick() {
        AllowBrag.set(AllowBrag.get() == 0 ? 1 : 0);
        showMark();
    }

    // The mark says "no more of these".
    void showMark() { setShown("btn-checkmark/img-tick", AllowBrag.get() == 1); }

    bool isAheadAll = false;
    int LevelNo = 1;
    std::string FriendName;
};
REGISTER_COMPONENT(FB_AheadFriend);

}  // namespace puffmere

namespace puffmere {
namespace {

// A share button that a screen's template carries, with its fixed text; a post that went out dims it.
template <bool whereSocialIsMissing>
class ShareButton : public Component {
    void onCreate() override {
        const std::string_view name = whereSocialIsMissing ? "btn_fb" : "btn-FB";
        // The two variants look for differently spelled buttons, and a template without the button
        // simply gets no listener.
        button_ = object().findDeep(name);
        if (button_)
            listen(button_->get<Button>().clicked, [this] {
                AddButtonTouchEffect(button_);
                touchGate().DisableTouchForDelay();
                after(0.5f, [this] { btnFBShare(); }, "btnFBShare");
            });
    }

    void onStart() override {
        // The twin for markets without the social layer leaves it to the screen's usual share, and is not shown.
        if (!whereSocialIsMissing || !market().ISFACEBOOKAVAILABLE) return;
        // Where the social layer is available, the twin hides its object and then removes itself,
        // leaving the sharing to the usual button.
        object().hide();
        remove();
    }

    void btnFBShare() {
        FacebookHelper& social = FacebookHelper::Instance();
        if (!isInternetAvailable()) {
            if (!whereSocialIsMissing) showFacebookConnectFailed();
            return;
        }
        // After a successful login the twin goes on to share by itself, while the usual button
        // only stops its loading sign and waits for another press.
        if (!social.isUserLoggedIn()) {
            social.Login([self = Ref(this)](bool loggedIn) {
                if (!self) return;
                self->loading_.stop();
                if (whereSocialIsMissing && loggedIn) self->btnFBShare();
            });
            return;
        }
        if (!whereSocialIsMissing) loading_.start(*this);
        const std::string game = whereSocialIsMissing ? "Tarnwick" : "Puffmere";
        social.PostMessageDialog(market().FBSTORELINK,
                                 "I've just completed level - 1 in " + game + " by Wendlow. Fun Puzzle Game!",
                                 picture(), "Level- 1 Completed", [self = Ref(this)](bool posted) {
                                     if (self) self->PostHandler1(posted);
                                 });
    }

    void PostHandler1(bool posted) {
        loading_.stop();
        // A post that did not go out leaves the button enabled and the level share uncounted.
        if (!posted) return;
        // It told of a completed level: the level-complete screen counts it as that level share.
        FBLevelCompletedShare.set(1);
        // A dimmed button no longer shares, whichever part of it takes the touch.
        if (button_) button_->get<Button>().setEnabled(false);
        // The screen may carry a second share button under this path; it is switched off, loses
        // its glow and is dimmed too, so that one post settles both.
        if (const Ref<Object> shared = object().findDeep("Conatainer/btn_fb")) {
            if (Button* button = shared->tryGet<Button>()) button->setEnabled(false);
            if (const Ref<Object> glow = shared->find("imgGlow")) glow->hide();
            shared->opacity = 0.5f;
        }
    }

    Ref<Object> button_;
    SocialLoading loading_;
};

using FB_Share = ShareButton<false>;
using Share_Facebook = ShareButton<true>;
REGISTER_COMPONENT(FB_Share);
REGISTER_COMPONENT(Share_Facebook);

// A little popup whose arrow points at the share button.
class s_enjoySharingpopup : public Popup {
    void onCreate() override { closeOn("btn-close-sharing", {.delay = GameController::Invokedelay}); }
    void onEnable() override {
        Object& arrow = part("arrow");
        // The arrow swings between its place and a point 24 to the right of it until the popup
        // goes.
        moveTo(arrow, Vec2(arrow.position) + Vec2(24, 0), 1).ease(Ease::Linear).pingPong().realTime();
    }
};
REGISTER_COMPONENT(s_enjoySharingpopup);

}  // namespace
}  // namespace puffmere
