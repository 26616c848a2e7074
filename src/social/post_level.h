// Telling friends about a won level. It sits on the level-complete screen.
#pragma once

#include "app/core/prelude.h"
#include "social/facebook_helper.h"

namespace puffmere {

class FB_PostLevel : public Component {
public:
    int ratings = 0;

    void share() { FacebookHelper::Instance().Login(); }  // PENDING(social)
    // Offers to tell a friend that the player has passed them.
    void BragFriend() {}  // PENDING(social)
};

}  // namespace puffmere
