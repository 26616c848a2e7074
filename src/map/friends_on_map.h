// Friends' pictures beside the levels that they have reached on the map: one frame for a level, which tells how many
// stand there and opens the gift popups. Frames exist only for the episodes that the map has made.
#pragma once

#include "core/popup.h"

namespace puffmere {

class EpisodeScrollManager;
struct ServerFriendsData;

class FacebookEpisodeFriendsData : public Component {
public:
    // Redraws the frames of the map on show, when it shows the normal levels.
    static void ShowFriendsData();
    void HandleOnFriendsLastUnlockedLevelFetched();
    // Draws these friends, each at its level, on the map of this component's object or of the map screen.
    void showFriends(std::vector<const ServerFriendsData*> standing);
    void DestroyAllObjects();
    // A frame's tap: the gift popup of one friend, or of everyone on that level.
    static void OpenFriendsDialog(int level, int count, const std::string& friendId, bool fromList = false);
    // The popup itself, with no touch test: the group's for a count above one, else the friend's.
    static void openGiftPopup(int count, int level, const std::string& friendId, bool fromList);

    int framesShown() const { return static_cast<int>(fb_Display.size()); }

protected:
    void configure(const Markup& markup) override;
    void onCreate() override;
    void lateUpdate() override;

private:
    struct LevelFriends {
        int level;
        std::vector<std::string> ids;
    };

    EpisodeScrollManager* map() const;
    void placeFrames();
    Vec2 placeBeside(int level, const Object& button, Vec2 size) const;
    Object& takeFrame(bool group, Object& levels);
    void putAway(const Ref<Object>& frame);
    void showFramesNearTheScreen();

    std::string SingleFriendFrame = "Map/FriendFrame";
    std::string MultipleFriendsFrame = "Map/FriendsFrame";
    // A level's frame, with the box that it reaches in the map's levels (its count a little beyond its rectangle) as
    // it stood when last measured.
    struct Shown {
        Ref<Object> frame;
        Rect reach;
        Vec3 position{0};
        Vec2 scale{0};
        float rotation = 0;
    };

    std::vector<LevelFriends> levels_;
    std::map<int, Shown> fb_Display;
    // Frames for one friend, and for several.
    std::array<std::vector<Ref<Object>>, 2> spare_;
    bool listening_ = false;
    // Where the map's levels lay on a screen of what size when the frames near it were last chosen.
    std::pair<Transform, Vec2> seenFrom_;
};

// The friends of the earlier map, whose episodes are boxes of fifteen level buttons; and, on any screen that carries
// it, the count of requests waiting on the message button. Its frames are drawn only when asked by Update_Episode.
class FB_LevelSelect : public Component {
public:
    struct LevelDataClass {
        int _level = 0;
        std::string _id = "0";
        std::string _name;
    };

    int Current_Episodeno = 0;
    bool isEpisodeLocked = true;

    void Update_Episode();
    void Display_Level();
    void Display_LevelInfo();
    void DestroyAllObjects();
    void UpdateApprequst_Data();
    // A frame's tap: the gift popup of the friend or of the level that it stands for.
    void OnTouchDownEvent(const Ref<Object>& hit);

    const std::vector<Ref<Object>>& frames() const { return fb_Display; }

protected:
    void configure(const Markup& markup) override;
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

private:
    static bool switchedOn();
    static Vec2 frameOffset(int level);
    Ref<Object> levelButton(int level);

    std::string badge_ = "btn-messages/img-bage";
    std::vector<LevelDataClass> fb_Data;
    std::vector<Ref<Object>> fb_Display;
    bool closerBound_ = false;
};

}  // namespace puffmere
