// Telling friends about a won level, on the level-complete screen: the share of the level, and the brag popup when
// the player has just passed friends.
#pragma once

#include "core/popup.h"
#include "screens/social/social_widgets.h"

namespace puffmere {

class FB_PostLevel : public Component {
public:
    int LevelNo = 1;
    int FB_Level = 1;
    int ratings = 1;
    bool isPressShare = false;

    void share();
    // After the stars: the brag popup, when one is due.
    void BragFriend();
    // The player's own progress into the friend list; a friend ahead of the level wins the next lead back.
    void Post_Level();
    // On the first win of an episode's last level, while no level share has gone out and nothing else is open, a
    // small popup invites the player to share the game.
    void offerSharing();

protected:
    void onCreate() override;
    void onEnable() override;

private:
    void btnFBShare();
    void SetPostImage();

    SocialLoading loading_;
};

}  // namespace puffmere
