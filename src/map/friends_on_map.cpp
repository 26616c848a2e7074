#include "map/friends_on_map.h"

#include "core/constants.h"
#include "core/level_track.h"
#include "core/market.h"
#include "core/messages.h"
#include "core/profile.h"
#include "core/touch_gate.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "map/episode_screen_manager.h"
#include "map/scroll/episode_scroll_manager.h"
#include "map/scroll/level_button.h"
#include "map/scroll/player_frame.h"
#include "prelude/parse.h"
#include "screens/social/gift_popups.h"
#include "screens/social/social_widgets.h"
#include "social/facebook_helper.h"
#include "social/friend_progress.h"

namespace puffmere {
namespace {

Ref<FacebookEpisodeFriendsData> shown;

// Whether a box of the level container touches the round face that fills a level button's box.
bool touchesFace(const Rect& box, const Object& button) {
    const Rect face = button.localTransform().bounds(button.rect());
    const Vec2 radius = face.size() / 2.f;
    const Vec2 nearest = glm::clamp(face.centre(), box.min, box.max);
    return glm::length((nearest - face.centre()) / radius) < 1;
}

}  // namespace

// Beside its button, on the side towards the middle of the map, where the map's side buttons leave room; else on the
// other side, lower, under the button or further out: the first place where the frame covers no level button near it,
// no frame placed before it nor the player's, and reaches under none of the side buttons, so that every level can be
// pressed all over its face and every friend seen. Where the road winds so tightly that no place is clear, the one that
// covers the fewest levels, then the fewest frames, and then one clear of the side buttons.
Vec2 FacebookEpisodeFriendsData::placeBeside(int level, const Object& button, Vec2 size) const {
    EpisodeScrollManager* scroll = map();
    const Vec2 at(button.position);
    const float in = at.x > 0 ? -1.f : 1.f;
    const std::array<Vec2, 9> places{Vec2(in * 78, 26),   Vec2(-in * 78, 26),  Vec2(in * 78, -30),
                                     Vec2(-in * 78, -30), Vec2(0, -90),        Vec2(in * 116, 26),
                                     Vec2(-in * 116, 26), Vec2(in * 116, -30), Vec2(-in * 116, -30)};
    constexpr int near = 3;
    // A frame over a level is worse than one over another frame.
    constexpr int levelWeight = 10;
    // How far from the middle the side buttons leave the map free on every screen: on a phone of 9 by 16, where they
    // take the most of its width, their columns end this far out. The map scrolls under them, so a frame that reaches
    // further is hidden in part wherever a side button passes.
    constexpr float clearOfColumns = 196;
    // The player's own frame, which hovers over the player's level and is drawn over the friends'.
    std::optional<Rect> own;
    if (const Ref<Object> content = scroll ? scroll->frame().object().find("Content") : nullptr)
        if (const Ref<Object> picture = content->find("regular-frame"))
            own = Rect::around(Vec2(scroll->frame().object().position + content->position),
                               picture->rect().size() * content->scale);
    const auto covered = [&](Vec2 offset) {
        const Rect box = Rect::around(at + offset, size);
        int count = own && box.overlaps(*own) ? 1 : 0;
        for (int other = level - near; other <= level + near; ++other) {
            if (const Ref<LevelButton> neighbour = scroll ? scroll->buttonIfShown(other) : nullptr)
                count += touchesFace(box, neighbour->object()) ? levelWeight : 0;
            if (const auto placed = fb_Display.find(other); other != level && placed != fb_Display.end())
                if (const Object* frame = placed->second.frame.get())
                    count += box.overlaps(Rect::around(Vec2(frame->position), frame->rect().size()));
        }
        // A side button passes over the frame only now and then, as the map scrolls: the least of these.
        return 2 * count + (std::max(-box.min.x, box.max.x) > clearOfColumns ? 1 : 0);
    };
    Vec2 best = places.front();
    int fewest = std::numeric_limits<int>::max();
    for (const Vec2 offset : places) {
        const int count = covered(offset);
        if (count == 0) return at + offset;
        if (count < fewest) best = offset, fewest = count;
    }
    return at + best;
}

void FacebookEpisodeFriendsData::configure(const Markup& markup) {
    markup.read("SingleFriendFrame", SingleFriendFrame);
    markup.read("MultipleFriendsFrame", MultipleFriendsFrame);
}

void FacebookEpisodeFriendsData::onCreate() {
    shown = this;
    listenWhileLive(OnFriendsLastUnlockedLevelFetched, [this] { HandleOnFriendsLastUnlockedLevelFetched(); });
    listenWhileLive(FacebookHelper::OnFBLoginResponse, [this] {
        if (!FacebookHelper::Instance().isUserLoggedIn()) DestroyAllObjects();
    });
}
REGISTER_COMPONENT(FacebookEpisodeFriendsData);

void FacebookEpisodeFriendsData::ShowFriendsData() {
    if (!market().ISFACEBOOKAVAILABLE || !shown || session().isSpecialEpisodeOpen) return;
    shown->HandleOnFriendsLastUnlockedLevelFetched();
}

EpisodeScrollManager* FacebookEpisodeFriendsData::map() const {
    if (auto* scroll = object().tryGet<EpisodeScrollManager>()) return scroll;
    const auto* manager = object().tryGet<EpisodeScreenManager>();
    if (!manager) manager = object().inParents<EpisodeScreenManager>();
    return manager ? manager->scrollMap().get() : nullptr;
}

void FacebookEpisodeFriendsData::DestroyAllObjects() {
    for (const auto& [level, shown] : fb_Display)
        if (shown.frame) shown.frame->destroy();
    fb_Display.clear();
    for (std::vector<Ref<Object>>& spares : spare_) {
        for (const Ref<Object>& frame : spares)
            if (frame) frame->destroy();
        spares.clear();
    }
    levels_.clear();
}

// A frame taken down when its episode went, kept for the next level that needs one of its kind.
Object& FacebookEpisodeFriendsData::takeFrame(bool group, Object& levels) {
    std::vector<Ref<Object>>& spares = spare_[group ? 1 : 0];
    while (!spares.empty()) {
        const Ref<Object> frame = spares.back();
        spares.pop_back();
        if (!frame) continue;
        frame->get<Button>().clicked.unsubscribe(this);
        return *frame;
    }
    return instantiate(group ? MultipleFriendsFrame : SingleFriendFrame, levels);
}

void FacebookEpisodeFriendsData::putAway(const Ref<Object>& frame) {
    if (!frame) return;
    frame->setActive(false);
    spare_[frame->find("Count") ? 1 : 0].push_back(frame);
}

void FacebookEpisodeFriendsData::HandleOnFriendsLastUnlockedLevelFetched() {
    DestroyAllObjects();
    if (EpisodeScrollManager* scroll = map()) scroll->frame().DisableMultipleFriend();
    FacebookHelper& social = FacebookHelper::Instance();
    std::vector<const ServerFriendsData*> standing;
    if (social.isUserLoggedIn() && social.lstServerFriendData.size() >= 2) {
        const int last = levelWorld().TOTAL_LEVELS;
        for (ServerFriendsData& row : social.lstServerFriendData) {
            if (row.id == social.MeId) continue;
            row.LastUnlockLevel = std::min(row.LastUnlockLevel, last);
            standing.push_back(&row);
        }
    }
    showFriends(std::move(standing));
}

void FacebookEpisodeFriendsData::showFriends(std::vector<const ServerFriendsData*> standing) {
    DestroyAllObjects();
    EpisodeScrollManager* scroll = map();
    if (!scroll) return;
    std::erase_if(standing, [](const ServerFriendsData* row) { return row->LastUnlockLevel < 1; });
    // Friends on one level keep the order of the friend list.
    std::ranges::stable_sort(standing, {}, &ServerFriendsData::LastUnlockLevel);
    for (const ServerFriendsData* row : standing) {
        if (levels_.empty() || levels_.back().level != row->LastUnlockLevel)
            levels_.push_back({row->LastUnlockLevel, {}});
        levels_.back().ids.push_back(row->id);
    }
    placeFrames();
    if (!listening_) {
        listen(scroll->episodesChanged, [this] { placeFrames(); });
        listen(scroll->episodeScroll().scrolled, [this] { showFramesNearTheScreen(); });
    }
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
            if (placed != fb_Display.end()) {
                putAway(placed->second.frame);
                fb_Display.erase(placed);
            }
            continue;
        }
        if (placed != fb_Display.end() && placed->second.frame) continue;
        const int count = static_cast<int>(level.ids.size());
        Object& frame = takeFrame(count > 1, scroll->friendContainer());
        frame.name = count > 1 ? fmt::format("FBLevelFRImg_{}_{}", count, level.level)
                               : fmt::format("FBLevelFRImg_1_{}", level.ids.front());
        frame.setXY(placeBeside(level.level, button->object(), frame.rect().size()));
        showFriendPicture(frame.child("user_fb_Image"), level.ids.front());
        if (count > 1) frame.get<Text>("Count/txt-count").setText(std::to_string(count));
        listen(frame.get<Button>().clicked,
               [level = level.level, count, id = level.ids.front()] { OpenFriendsDialog(level, count, id); });
        fb_Display[level.level] = {&frame};
    }
    scroll->frame().object().moveToFront();
    showFramesNearTheScreen();
}

// Only the frames near the screen are live, so that the others cost drawing nothing. The scroll of the map, the map
// itself and the screen may move them: after a scroll at once, and otherwise at the end of the frame.
void FacebookEpisodeFriendsData::showFramesNearTheScreen() {
    EpisodeScrollManager* scroll = map();
    if (!scroll) return;
    Object& levels = scroll->friendContainer();
    const Transform toScreen = viewOf(levels).toScreen() * levels.worldTransform();
    seenFrom_ = {toScreen, Screen::size()};
    // The screen as the levels see it, which frames must reach to be live.
    const Rect screen = toScreen.inverse().bounds(Screen::rect());
    constexpr float overhang = 16;
    for (auto& [level, shown] : fb_Display) {
        Object* frame = shown.frame.get();
        if (!frame) continue;
        if (frame->position != shown.position || frame->scale != shown.scale || frame->rotation != shown.rotation) {
            const Rect area = frame->rect();
            shown.reach = frame->localTransform().bounds({area.min - Vec2(overhang), area.max + Vec2(overhang)});
            shown.position = frame->position;
            shown.scale = frame->scale;
            shown.rotation = frame->rotation;
        }
        frame->setActive(shown.reach.overlaps(screen));
    }
}

void FacebookEpisodeFriendsData::lateUpdate() {
    EpisodeScrollManager* scroll = fb_Display.empty() ? nullptr : map();
    if (!scroll) return;
    Object& levels = scroll->friendContainer();
    const Transform toScreen = viewOf(levels).toScreen() * levels.worldTransform();
    const auto& [seen, screen] = seenFrom_;
    if (toScreen.xAxis != seen.xAxis || toScreen.yAxis != seen.yAxis || toScreen.origin != seen.origin ||
        Screen::size() != screen)
        showFramesNearTheScreen();
}

void FacebookEpisodeFriendsData::OpenFriendsDialog(int level, int count, const std::string& friendId, bool fromList) {
    if (!touchGate().isTouchAvailable() || !FacebookHelper::Instance().isUserLoggedIn()) return;
    touchGate().DisableTouchForDelay(1);
    AddButtonTouchEffect(nullptr);
    openGiftPopup(count, level, friendId, fromList);
}

void FacebookEpisodeFriendsData::openGiftPopup(int count, int level, const std::string& friendId, bool fromList) {
    if (count > 1) {
        if (const Ref<s_FBFriendGiftDialog> dialog =
                windows().open<s_FBFriendGiftDialog>("Prefabs/Popups/p_FBFriendGiftDialog"))
            dialog->Display_Friend(level);
        return;
    }
    if (fromList) windows().close(windows().PeekWindow());
    if (const Ref<s_FBLevelFriendData> single =
            windows().open<s_FBLevelFriendData>("Prefabs/Popups/p_FB_EpisodeGift", Duplicates::Allow))
        single->SetFriendData(friendId);
}

}  // namespace puffmere

namespace puffmere {

void FB_LevelSelect::configure(const Markup& markup) { markup.read("badge", badge_); }

void FB_LevelSelect::onCreate() {
    listenWhileLive(FacebookHelper::OnCheckAppRequest, [this] { UpdateApprequst_Data(); });
    listenWhileLive(FacebookHelper::OnFBLoginResponse, [this] {
        if (FacebookHelper::Instance().isUserLoggedIn() && prefs::isUserLoggedin.get() == 1) return;
        DestroyAllObjects();
        UpdateApprequst_Data();
    });
    listenWhileLive(FacebookHelper::OnFBDisplayScreen, [this] {
        if (session().isSpecialEpisodeOpen || !FacebookHelper::Instance().isUserLoggedIn()) return;
        if (auto* map = object().tryGet<EpisodeScreenManager>()) map->OnFbSyncComplete();
    });
}

bool FB_LevelSelect::switchedOn() { return market().ISFACEBOOKAVAILABLE && market().EnableFacebookFriendList; }

void FB_LevelSelect::onEnable() {
    isEpisodeLocked = true;
    if (!switchedOn()) {
        if (const Ref<Object> button = object().findDeep(badge_)) button->parent()->hide();
        return;
    }
    if (const Ref<Object> closer = object().findDeep("EpisodeFriends"))
        if (Button* button = closer->tryGet<Button>(); button && !closerBound_) {
            closerBound_ = true;
            listen(button->clicked, [closer] {
                if (!touchGate().isTouchAvailable()) return;
                touchGate().DisableTouchForDelay();
                AddButtonTouchEffect(closer);
                windows().close(windows().PeekWindow());
            });
        }
    UpdateApprequst_Data();
    FacebookHelper::Instance().CheckAppRequest([self = Ref(this)](bool) {
        if (self) self->UpdateApprequst_Data();
    });
}

void FB_LevelSelect::onDisable() {
    if (switchedOn()) DestroyAllObjects();
}

void FB_LevelSelect::UpdateApprequst_Data() {
    const Ref<Object> badge = object().findDeep(badge_);
    if (!badge) return;
    const size_t waiting =
        FacebookHelper::Instance().isUserLoggedIn() ? FacebookHelper::Instance().lstappRequestsData.size() : 0;
    badge->setActive(waiting > 0);
    if (waiting > 0) badge->get<Text>("txt-count").setText(std::to_string(waiting));
}

void FB_LevelSelect::Update_Episode() {
    if (session().isSpecialEpisodeOpen) return;
    DestroyAllObjects();
    UpdateApprequst_Data();
    after(0.7f, [this] { Display_Level(); }, "Display_Level");
}

void FB_LevelSelect::Display_Level() {
    if (!session().isSpecialEpisodeOpen) Display_LevelInfo();
}

void FB_LevelSelect::DestroyAllObjects() {
    for (const Ref<Object>& frame : fb_Display)
        if (frame) frame->destroy();
    fb_Display.clear();
}

Ref<Object> FB_LevelSelect::levelButton(int level) {
    Current_Episodeno = (level + Constants::TotalLevelsInEpisode - 1) / Constants::TotalLevelsInEpisode;
    const int k = level - Constants::TotalLevelsInEpisode * (Current_Episodeno - 1);
    return object().find(fmt::format("EpisodeContainer/EpisodeContent/Episode-Container-{}/EpisodeContainer/level-{}",
                                     Current_Episodeno, k));
}

// Beside its button, except on the player's own level, where the player's frame stands: there it moves aside, to
// the side that the episode's path leaves free.
Vec2 FB_LevelSelect::frameOffset(int level) {
    const int k = (level - 1) % Constants::TotalLevelsInEpisode + 1;
    if (level != profile().LastUnlockedLevel) return {34, 25};
    if (k >= 4 && k <= 7) return {34, -60};
    if (k == 9) return {-77, -39};
    return {-80, 25};
}

void FB_LevelSelect::Display_LevelInfo() {
    DestroyAllObjects();
    FacebookHelper& social = FacebookHelper::Instance();
    if (!social.isUserLoggedIn() || social.lstServerFriendData.empty()) return;
    fb_Data.clear();
    for (const ServerFriendsData* row : social.friendsOnly())
        if (row->LastUnlockLevel >= 0 && row->LastUnlockLevel <= levelWorld().TOTAL_LEVELS)
            fb_Data.push_back({row->LastUnlockLevel, row->id, row->name});
    std::ranges::stable_sort(fb_Data, {}, &LevelDataClass::_level);
    int previous = -1;
    for (size_t index = 0; index < fb_Data.size(); ++index) {
        const LevelDataClass& first = fb_Data[index];
        if (first._level == previous) continue;
        previous = first._level;
        const auto count = std::ranges::count(fb_Data, first._level, &LevelDataClass::_level);
        const Ref<Object> button = levelButton(first._level);
        if (!button) continue;
        Object& frame =
            instantiate(count > 1 ? "Prefabs/Popups/p_FBMultiFriend" : "Prefabs/Popups/p_FBSingleFriend", button);
        frame.name = count > 1 ? fmt::format("FBLevelFRImg_{}_{}", count, first._level)
                               : fmt::format("FBLevelFRImg_1_{}", index);
        frame.setXY(frameOffset(first._level));
        showFriendPicture(frame.child("FBLevelFRImg"), first._id, PictureWait::WithSpinner);
        if (count > 1) frame.get<Text>("Count/txt-count").setText(std::to_string(count));
        listen(frame.get<Button>().clicked, [this, hit = Ref(&frame)] { OnTouchDownEvent(hit); });
        fb_Display.push_back(&frame);
    }
}

void FB_LevelSelect::OnTouchDownEvent(const Ref<Object>& hit) {
    if (!hit || hit->name.find("FBLevelFRImg_") == std::string::npos) return;
    if (!touchGate().isTouchAvailable() || !isInternetAvailable()) return;
    touchGate().DisableTouchForDelay();
    AddButtonTouchEffect(hit);
    // The frame says who it stands for: a count and a level, or one friend's place in the list drawn.
    const std::vector<std::string> parts = split(hit->name, '_');
    const int count = parts.size() > 2 ? TryParseInt(parts[1]) : 0;
    const int last = parts.size() > 2 ? TryParseInt(parts[2], -1) : -1;
    std::string friendId;
    if (count == 1 && last >= 0 && static_cast<size_t>(last) < fb_Data.size())
        friendId = fb_Data[static_cast<size_t>(last)]._id;
    if (count == 1 && friendId.empty()) return;
    after(
        0.3f,
        [count, last, friendId, fromList = hit->parent() && hit->parent()->name == "Content-FBFriends"] {
            FacebookEpisodeFriendsData::openGiftPopup(count, last, friendId, fromList);
        },
        "OpenFriendsDialog");
}
REGISTER_COMPONENT(FB_LevelSelect);

// Hides what means something only with the social layer.
class ManageFBFrame_episode : public Component {
    void onEnable() override {
        if (!market().ISFACEBOOKAVAILABLE) object().setActive(false);
    }
};
REGISTER_COMPONENT(ManageFBFrame_episode);

}  // namespace puffmere
