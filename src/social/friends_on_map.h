// The friends' pictures beside the levels that they have reached.
#pragma once

namespace puffmere {

struct FacebookEpisodeFriendsData {
    static void ShowFriendsData() {}  // PENDING(social)
};

}  // namespace puffmere
