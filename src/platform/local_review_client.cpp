/*
 * Answers both steps of the store's dialog in a delayed callback, and counts only the launches
 * that succeed.
 */
#include "platform/local_review_client.h"

namespace puffmere {

ReviewClient& reviewClient() { return ReviewPort::get(); }

void LocalReviewClient::requestReview(std::function<void(std::optional<ReviewInfo>)> done) {
    // The count is read at the call, so requests made before the answer do not change it.
    answer([done = std::move(done), info = ReviewInfo{requestCount()}](bool succeeded) {
        done(succeeded ? std::optional(info) : std::nullopt);
    });
}

void LocalReviewClient::launchReview(ReviewInfo /*info*/, std::function<void(bool)> done) {
    answer([this, done = std::move(done)](bool succeeded) {
        if (succeeded) ++launches;
        done(succeeded);
    });
}

}  // namespace puffmere
