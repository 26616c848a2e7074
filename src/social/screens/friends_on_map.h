// Friends' pictures beside the levels that they have reached on the map: one frame for a level, which tells how many
// stand there and opens the gift popups. Frames exist only for the episodes that the map has made.
#pragma once

#include "app/core/popup.h"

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

    int framesShown() const { return static_cast<int>(fb_Display.size()); }

protected:
    void configure(const Markup& markup) override;
    void onCreate() override;

private:
    struct LevelFriends {
        int level;
        std::vector<std::string> ids;
    };

    EpisodeScrollManager* map() const;
    void placeFrames();

    std::string SingleFriendFrame = "Map/FriendFrame";
    std::string MultipleFriendsFrame = "Map/FriendsFrame";
    std::vector<LevelFriends> levels_;
    std::map<int, Ref<Object>> fb_Display;
    bool listening_ = false;
};

}  // namespace puffmere
