#include "social/social_posting.h"

#include <cstdlib>

#include "core/game_controller.h"
#include "core/messages.h"
#include "social/facebook_helper.h"

namespace puffmere {
namespace {

constexpr std::string_view sharePicturePath = "/serverdata/puffmere/fbpost/";

}  // namespace

std::string SocialPosting::sharePictureFolder() {
    const char* host = std::getenv("PUFFMERE_SHARE_PICTURE_HOST");
    return (host ? host : "https://images.puffmere.example") + std::string(sharePicturePath);
}

void SocialPosting::PostMessageDialog(std::string_view link, std::string_view linkName, std::string_view pictureUrl,
                                      std::string_view message, const Answer& done) {
    FBManager* client = social_.client();
    if (!client) {
        if (done) controller().after(0, [done] { done(false); });
        return;
    }
    // This machine's own service reaches no network: it says so, and nothing counts as shared. The service is still
    // shown what would have gone, which it keeps and posts nowhere.
    if (!FacebookHelper::reachesAccount()) {
        socialClient().shareLink(
            {std::string(link), std::string(message), std::string(linkName), std::string(pictureUrl)},
            [](const DialogResult&) {});
        ShowMessage("txt_note", "txt_nothingPosted");
        if (done) controller().after(0, [done] { done(false); });
        return;
    }
    // The dialog's title is the message, and its description the link's name.
    client->PostDialog({std::string(link), std::string(message), std::string(linkName), std::string(pictureUrl)},
                       [life = social_.life(), done](bool posted) {
                           if (life && done) done(posted);
                       });
}

void SocialPosting::postLevel(int level) {
    if (FBManager* client = social_.client()) client->SetScore(level, [](bool) {});
}

}  // namespace puffmere
