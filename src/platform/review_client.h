// The store's own review dialog. It is prepared first and launched later; whether it really shows is up to the store.
#pragma once

#include <functional>
#include <optional>

namespace puffmere {

// Good for one launch.
struct ReviewInfo {
    int ticket = 0;
};

class ReviewClient {
public:
    virtual ~ReviewClient() = default;

    virtual void requestReview(std::function<void(std::optional<ReviewInfo>)> done) = 0;
    virtual void launchReview(ReviewInfo info, std::function<void(bool succeeded)> done) = 0;
};

ReviewClient& reviewClient();

}  // namespace puffmere
