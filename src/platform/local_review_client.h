// A store that never shows its review dialog, and counts how often it was launched.
#pragma once

#include "platform/port.h"
#include "platform/review_client.h"
#include "platform/stand_in.h"

namespace puffmere {

class LocalReviewClient : public ReviewClient, public StandIn {
public:
    int launches = 0;

    void requestReview(std::function<void(std::optional<ReviewInfo>)> done) override;
    void launchReview(ReviewInfo info, std::function<void(bool succeeded)> done) override;
};

using ReviewPort = Port<ReviewClient, LocalReviewClient>;

}  // namespace puffmere
