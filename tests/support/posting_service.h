// A social service that reaches an account, whose share dialog posts and counts what it posted.
#pragma once

#include <memory>

#include "core/game_controller.h"
#include "platform/local_social_service.h"

namespace puffmere {

class PostingService : public LocalSocialService {
public:
    int posts = 0;
    bool reachesAccount() const override { return true; }
    void shareLink(ShareLink /*share*/, Reply<DialogResult> done) override {
        ++posts;
        controller().after(0, [done] { done({{}, R"({"posted":true})"}); });
    }
};

// Installed in place of the social service, with its next sign-in answered as Ann's.
inline PostingService& installPostingService() {
    auto service = std::make_unique<PostingService>();
    service->answerNextSignIn(SocialAccount{"1001", "Ann"});
    PostingService& installed = *service;
    SocialClientPort::install(std::move(service));
    return installed;
}

}  // namespace puffmere
