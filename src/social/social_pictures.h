// The social helper's pictures: of the friends who play and the player, and of the friends who could be invited,
// each loaded into its row and announced with its id.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/social_side.h"
#include "social/friend_pictures.h"

namespace puffmere {

class FacebookHelper;

class SocialPictures {
public:
    explicit SocialPictures(FacebookHelper& social) : social_(social) {}

    // The player's row before the profile has been read carries the guest's id, whom the network does not know.
    void queueFriend(const std::string& id) {
        if (id != guestId) pictures_.queue(id);
    }
    void queueInvitee(const std::string& id, std::optional<std::string> url) { invitePictures_.queue(id, url); }
    // Starts loading the friends' pictures.
    void FetchImageFromUserId();
    void fetchInvitees();
    bool onItsWay(std::string_view id) const { return pictures_.queued(id) || invitePictures_.queued(id); }
    // Forgets both queues; a picture on its way is dropped.
    void stop();

private:
    FacebookHelper& social_;
    FriendPictures pictures_;
    FriendPictures invitePictures_;
};

}  // namespace puffmere
