#include "social/social_pictures.h"

#include "social/facebook_helper.h"

namespace puffmere {

void SocialPictures::FetchImageFromUserId() {
    FBManager* client = social_.client();
    if (!client) return;
    pictures_.start(*client, [this](const std::string& id, const std::string& sprite) { pictureLoaded(id, sprite); });
}

void SocialPictures::fetchInvitees() {
    FBManager* client = social_.client();
    if (!client) return;
    invitePictures_.start(*client,
                          [this](const std::string& id, const std::string& sprite) { inviteeLoaded(id, sprite); });
}

void SocialPictures::stop() {
    pictures_.stop();
    invitePictures_.stop();
}

void SocialPictures::pictureLoaded(const std::string& id, const std::string& sprite) {
    // After a logout the rows are gone, and the picture with them.
    ServerFriendsData* row = social_.lstServerFriendData.find(id);
    if (!row) return;
    row->SpritePhoto = sprite;
    row->isImageLoaded = true;
    FacebookHelper::OnUserInviteImages.raise(id);
}

void SocialPictures::inviteeLoaded(const std::string& id, const std::string& sprite) {
    InviteFriendsData* row = social_.lstInviteFriendData.find(id);
    if (!row) return;
    row->SpritePhoto = sprite;
    row->isImageLoaded = true;
    FacebookHelper::OnUserInviteImages.raise(id);
}

}  // namespace puffmere
