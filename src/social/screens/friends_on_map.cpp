/*
 * Puts a frame beside the button of each level where friends stand, and keeps the count on the
 * message button. A fetch of friends' levels goes through showFriends, which groups the friends by
 * level into levels_, and placeFrames, which turns those groups into frames in fb_Display. levels_
 * outlasts the frames, so when the map changes its episodes placeFrames can run again without a
 * new fetch. A tap on a frame goes to OpenFriendsDialog.
 */
#include "social/screens/friends_on_map.h"

#include "app/core/market.h"
#include "app/core/profile.h"
#include "app/core/touch_gate.h"
#include "backend/data_base_manager.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "map/episode_screen_manager.h"
#include "map/scroll/episode_scroll_manager.h"
#include "map/scroll/level_button.h"
#include "map/scroll/player_frame.h"
#include "social/facebook_helper.h"
#include "social/screens/gift_popups.h"
#include "social/screens/social_widgets.h"

namespace puffmere {
namespace {

// Added to the button's position: a button at (100, 200) gets its frame at (170, 226).
constexpr Vec2 besideButton{70, 26};
// The component created last, through which the static ShowFriendsData reaches the map.
Ref<FacebookEpisodeFriendsData> shown;

}  // namespace

void FacebookEpisodeFriendsData::configure(const Markup& markup) {
    markup.read("SingleFriendFrame", SingleFriendFrame);
    markup.read("MultipleFriendsFrame", MultipleFriendsFrame);
}

void FacebookEpisodeFriendsData::onCreate() {
    shown = this;
    listenWhileLive(DataBaseManager::OnFriendsLastUnlockedLevelFetched,
                    [this] { HandleOnFriendsLastUnlockedLevelFetched(); });
    // Only a logout clears the frames here; after a login they wait for the fetch.
    listenWhileLive(FacebookHelper::OnFBLoginResponse, [this] {
        if (!FacebookHelper::Instance().isUserLoggedIn()) DestroyAllObjects();
    });
}
REGISTER_COMPONENT(FacebookEpisodeFriendsData);

void FacebookEpisodeFriendsData::ShowFriendsData() {
    if (!market().ISFACEBOOKAVAILABLE || !shown || session().isSpecialEpisodeOpen) return;
    shown->HandleOnFriendsLastUnlockedLevelFetched();
}

// Looks for the scroll manager on this object first, then for a screen manager here or among the
// parents. The result can be null, and callers then draw nothing.
EpisodeScrollManager* FacebookEpisodeFriendsData::map() const {
    if (auto* scroll = object().tryGet<EpisodeScrollManager>()) return scroll;
    const auto* manager = object().tryGet<EpisodeScreenManager>();
    if (!manager) manager = object().inParents<EpisodeScreenManager>();
    return manager ? manager->scrollMap().get() : nullptr;
}

void FacebookEpisodeFriendsData::DestroyAllObjects() {
    for (const auto& [level, frame] : fb_Display)
        if (frame) frame->destroy();
    // Both go together: with levels_ left filled, the next change of episodes would bring the
    // frames back.
    fb_Display.clear();
    levels_.clear();
}

void FacebookEpisodeFriendsData::HandleOnFriendsLastUnlockedLevelFetched() {
    DestroyAllObjects();
    FacebookHelper& social = FacebookHelper::Instance();
    std::vector<const ServerFriendsData*> standing;
    // When logged out, or with fewer than two rows, `standing` stays empty and the call below only
    // clears the old frames.
    if (social.isUserLoggedIn() && social.lstServerFriendData.size() >= 2) {
        const int last = session().TOTAL_LEVELS;
        for (ServerFriendsData& row : social.lstServerFriendData) {
            if (row.id == social.MeId) continue;
            // The cap is written into FacebookHelper's own row, not a copy. With 300 levels in the
            // game, a friend at 320 is shown at 300.
            row.LastUnlockLevel = std::min(row.LastUnlockLevel, last);
            standing.push_back(&row);
        }
    }
    showFriends(std::move(standing));
}

// The row pointers are used only during this call; the ids are copied into levels_, so later
// changes to the friend list do no harm.
void FacebookEpisodeFriendsData::showFriends(std::vector<const ServerFriendsData*> standing) {
    DestroyAllObjects();
    EpisodeScrollManager* scroll = map();
    if (!scroll) return;
    std::erase_if(standing, [](const ServerFriendsData* row) { return row->LastUnlockLevel < 1; });
    // Friends on one level keep the order of the friend list.
    std::ranges::stable_sort(standing, {}, &ServerFriendsData::LastUnlockLevel);
    for (const ServerFriendsData* row : standing) {
        // Comparing with the last group alone is enough because the rows are sorted: levels 3, 7,
        // 7 make one group for 3 and one for 7 with two ids.
        if (levels_.empty() || levels_.back().level != row->LastUnlockLevel)
            levels_.push_back({row->LastUnlockLevel, {}});
        levels_.back().ids.push_back(row->id);
    }
    placeFrames();
    // Subscribes once; otherwise every fetch would add another listener, and one change of
    // episodes would run placeFrames several times.
    if (!listening_) listen(scroll->episodesChanged, [this] { placeFrames(); });
    listening_ = true;
    scroll->frame().object().moveToFront();
}

// A frame for every level with friends whose episode the map has made; the others wait for their episode.
void FacebookEpisodeFriendsData::placeFrames() {
    EpisodeScrollManager* scroll = map();
    if (!scroll) return;
    for (const LevelFriends& level : levels_) {
        const Ref<LevelButton> button = scroll->buttonIfShown(level.level);
        const auto placed = fb_Display.find(level.level);
        if (!button) {
            // The button has gone with its episode, so its frame goes too. The group stays in
            // levels_ and gets a new frame when the button returns.
            if (placed != fb_Display.end()) {
                if (placed->second) placed->second->destroy();
                fb_Display.erase(placed);
            }
            continue;
        }
        // A frame that still exists is kept, so repeated calls add no second one; an entry whose
        // frame has been destroyed is filled again.
        if (placed != fb_Display.end() && placed->second) continue;
        const int count = static_cast<int>(level.ids.size());
        Object& frame = instantiate(count > 1 ? MultipleFriendsFrame : SingleFriendFrame, scroll->levelContainer());
        // Three friends on level 12 give "FBLevelFRImg_3_12", while a single friend's frame
        // carries the friend's id in place of the level.
        frame.name = count > 1 ? fmt::format("FBLevelFRImg_{}_{}", count, level.level)
                               : fmt::format("FBLevelFRImg_1_{}", level.ids.front());
        frame.setXY(Vec2(button->object().position) + besideButton);
        showFriendPicture(frame.child("user_fb_Image"), level.ids.front());
        if (count > 1) frame.get<Text>("Count/txt-count").setText(std::to_string(count));
        // The values are copied into the handler, since `level` refers into levels_, which the
        // next fetch clears.
        listen(frame.get<Button>().clicked,
               [level = level.level, count, id = level.ids.front()] { OpenFriendsDialog(level, count, id); });
        fb_Display[level.level] = &frame;
    }
    scroll->frame().object().moveToFront();
}

void FacebookEpisodeFriendsData::OpenFriendsDialog(int level, int count, const std::string& friendId, bool fromList) {
    if (!touchGate().isTouchAvailable() || !FacebookHelper::Instance().isUserLoggedIn()) return;
    // Blocks touch for a second, so a quick second tap does not open another dialog.
    touchGate().DisableTouchForDelay(1);
    AddButtonTouchEffect(nullptr);
    // With several friends the dialog gets only the level and friendId goes unused.
    if (count > 1) {
        if (const Ref<s_FBFriendGiftDialog> dialog =
                windows().open<s_FBFriendGiftDialog>("Prefabs/Popups/p_FBFriendGiftDialog"))
            dialog->Display_Friend(level);
        return;
    }
    // The list is the window on top, so it has to be closed before the single friend's popup takes
    // that place.
    if (fromList) windows().close(windows().PeekWindow());
    if (const Ref<s_FBLevelFriendData> single =
            windows().open<s_FBLevelFriendData>("Prefabs/Popups/p_FB_EpisodeGift", Duplicates::Allow))
        single->SetFriendData(friendId);
}

}  // namespace puffmere

namespace puffmere {
namespace {

// The message button's count of requests waiting, on any screen that carries it; it also clears the friends' frames
// of the earlier map when the player logs out. Its map of containers is not the game's, so it draws no frames.
class FB_LevelSelect : public Panel {
    void configure(const Markup& markup) override { markup.read("badge", badge_); }

    void onCreate() override {
        listenWhileLive(FacebookHelper::OnCheckAppRequest, [this] { UpdateApprequst_Data(); });
        listenWhileLive(FacebookHelper::OnFBLoginResponse, [this] { UpdateApprequst_Data(); });
    }

    void onEnable() override {
        if (!market().ISFACEBOOKAVAILABLE || !market().EnableFacebookFriendList) {
            // Hides the badge's parent, so the button goes along with its count.
            if (const Ref<Object> button = object().findDeep(badge_)) button->parent()->hide();
            return;
        }
        // Shows the count already known at once; the answer to the request below then brings it up
        // to date.
        UpdateApprequst_Data();
        FacebookHelper::Instance().CheckAppRequest([self = Ref(this)](bool) {
            // The answer may come after the panel has gone, hence the test of `self`.
            if (self) self->UpdateApprequst_Data();
        });
    }

    void UpdateApprequst_Data() {
        const Ref<Object> badge = object().findDeep(badge_);
        if (!badge) return;
        // Logged out counts as zero, whatever the list still holds, and zero hides the badge.
        const size_t waiting =
            FacebookHelper::Instance().isUserLoggedIn() ? FacebookHelper::Instance().lstappRequestsData.size() : 0;
        badge->setActive(waiting > 0);
        if (waiting > 0) badge->get<Text>("txt-count").setText(std::to_string(waiting));
    }

    std::string badge_ = "btn-messages/img-bage";
};
REGISTER_COMPONENT(FB_LevelSelect);

}  // namespace
}  // namespace puffmere
