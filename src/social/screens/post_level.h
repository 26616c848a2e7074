// Telling friends about a won level, on the level-complete screen: the share of the level, and the brag popup when
// the player has just passed friends.
#pragma once

#include "app/core/popup.h"
#include "social/screens/social_widgets.h"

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

protected:
    void onEnable() override;

private:
    void btnFBShare();
    void SetPostImage();

    SocialLoading loading_;
};

}  // namespace puffmere
