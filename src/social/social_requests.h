// The social helper's game requests: the inbox read, and answered by deleting what has been handled; the requests
// sent to friends; and the day's wait before one kind goes to one friend again, kept in every friend's flags.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "social/graph_replies.h"

namespace puffmere {

class FacebookHelper;

class SocialRequests {
public:
    using Answer = std::function<void(bool succeeded)>;

    explicit SocialRequests(FacebookHelper& social) : social_(social) {}

    void CheckAppRequest(Answer done);
    void AppRequestClose(bool close);
    void SendAppRequest(std::string title, std::string message, const std::vector<std::string>& to,
                        std::string_view kind, std::string_view value, Answer done);
    void deleteRequest(const std::string& requestId);
    // Takes a friend's gift: deletes it on the network and answers whether this delete was the one that did, so that
    // a gift listed on two devices of the player's is taken on one of them only. A request that has gone leaves the
    // list; one that the network did not hear of stays.
    using Taken = std::function<void(bool taken, bool gone)>;
    void takeRequest(const std::string& requestId, Taken done);
    void UpdateRequest();
    // A read of the inbox has been asked for and has not been answered yet.
    bool reading() const { return isAppRequestCompleted_; }
    // Forgets the last account's inbox.
    void forget();

private:
    void AppReqHandler(const std::optional<std::vector<AppRequestsClass>>& requests);
    void SentRequest_Callback(const std::string& kind, const std::vector<std::string>& recipients, const Answer& done);

    FacebookHelper& social_;
    std::vector<Answer> checkAppRequestCallbacks_;
    bool isAppRequestCompleted_ = false;
};

}  // namespace puffmere
