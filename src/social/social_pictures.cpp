#include "social/social_pictures.h"

#include "social/facebook_helper.h"

namespace puffmere {
namespace {

// A loaded picture goes into its row, friend's or invitee's alike, and is announced. After a logout the rows are gone,
// and the picture with them.
template <class Rows>
void showInRow(Rows& rows, const std::string& id, const std::string& sprite) {
    auto* row = rows.find(id);
    if (!row) return;
    row->SpritePhoto = sprite;
    row->isImageLoaded = true;
    FacebookHelper::OnUserInviteImages.raise(id);
}

}  // namespace

void SocialPictures::FetchImageFromUserId() {
    FBManager* client = social_.client();
    if (!client) return;
    pictures_.start(*client, [this](const std::string& id, const std::string& sprite) {
        showInRow(social_.lstServerFriendData, id, sprite);
    });
}

void SocialPictures::fetchInvitees() {
    FBManager* client = social_.client();
    if (!client) return;
    invitePictures_.start(*client, [this](const std::string& id, const std::string& sprite) {
        showInRow(social_.lstInviteFriendData, id, sprite);
    });
}

void SocialPictures::stop() {
    pictures_.stop();
    invitePictures_.stop();
}

}  // namespace puffmere
