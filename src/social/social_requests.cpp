/*
 * Reads the player's request inbox, takes and sends requests, and tracks for each friend and kind
 * of request whether its cool-down has passed. A send stamps the recipients found in the friend
 * list and turns their flag off; UpdateRequest, run at every inbox reply, turns it on again once
 * the stamp has aged. The rows, the inbox and the timestamp belong to the shared helper, and
 * CurrentTimeStep is called before stamps are compared or written.
 */
#include "social/social_requests.h"

#include <algorithm>

#include "core/game_controller.h"
#include "save/game_data_manager.h"
#include "social/facebook_helper.h"

namespace puffmere {

void SocialRequests::UpdateRequest() {
    social_.CurrentTimeStep();
    RequestStamps& stamps = GameDataManager::Instance().requestStamps;
    for (ServerFriendsData& row : social_.lstServerFriendData) {
        if (row.id == social_.MeId) continue;
        for (const RequestKind& kind : requestKinds) {
            // A kind without a flag has no cool-down, here or in SentRequest_Callback.
            if (!kind.flag) continue;
            const SocialRequest request{social_.MeId, row.id, std::string(kind.data)};
            const bool over = coolDownOver(social_.currentFbTimestamp, stamps.Get_RequestTimeStamp(request));
            if (over) stamps.Remove_FBAppRequestNode(request);
            row.*kind.flag = over;
        }
    }
}

void SocialRequests::forget() { social_.lstappRequestsData.clear(); }

void SocialRequests::CheckAppRequest(Answer done) {
    if (!social_.isUserLoggedIn()) return;
    if (isAppRequestCompleted_) {
        if (done) {
            done(true);
            checkAppRequestCallbacks_.push_back(std::move(done));
        }
        return;
    }
    if (done) checkAppRequestCallbacks_.push_back(std::move(done));
    // True while a read is under way, until AppReqHandler clears it; calls made meanwhile join
    // that read instead of starting a second.
    isAppRequestCompleted_ = true;
    FBManager* client = social_.client();
    client->GetAppRequests(
        [this, life = social_.life(), client](std::optional<std::vector<AppRequestsClass>> requests) {
            // The life is tested first, since `this` may be used only while the helper exists; a
            // reply for a replaced client is dropped.
            if (life && client == social_.client()) AppReqHandler(requests);
        });
}

void SocialRequests::AppReqHandler(const std::optional<std::vector<AppRequestsClass>>& requests) {
    // The flags are refreshed even when the read failed, as they depend on stamps and time alone.
    UpdateRequest();
    // A read that failed leaves the inbox as it was.
    if (requests) {
        ReceivedRequests sorted = sortReceived(*requests);
        for (const std::string& id : sorted.toDelete) social_.client()->DeleteRequests(id);
        social_.lstappRequestsData = std::move(sorted.listed);
        // A friend who signed in to the service after the player's last friend read sends before the lists know them.
        const auto unknown = [this](const FbAppRequestData& request) {
            return request.sender_uid != social_.MeId && !social_.lstServerFriendData.contains(request.sender_uid);
        };
        if (std::ranges::any_of(social_.lstappRequestsData, unknown)) social_.getFriendData();
    }
    isAppRequestCompleted_ = false;
    // The mark is cleared and the list emptied before anyone is called, so a callback may ask for
    // a new read without changing the vector being walked.
    std::vector<Answer> waiting = std::exchange(checkAppRequestCallbacks_, {});
    if (waiting.empty()) FacebookHelper::OnCheckAppRequest.raise();
    for (const Answer& done : waiting) done(true);
}

void SocialRequests::AppRequestClose(bool close) {
    if (close) CheckAppRequest({});
    FacebookHelper::OnCheckAppRequest.raise();
}

// The row goes at once, whatever the service answers; takeRequest waits for the answer instead.
void SocialRequests::deleteRequest(const std::string& requestId) {
    std::erase_if(social_.lstappRequestsData, [&](const FbAppRequestData& r) { return r.request_id == requestId; });
    if (FBManager* client = social_.client()) client->DeleteRequests(requestId);
}

void SocialRequests::takeRequest(const std::string& requestId, Taken done) {
    FBManager* client = social_.client();
    if (!client) {
        controller().after(0, [done = std::move(done)] { done(false, false); });
        return;
    }
    client->DeleteRequests(
        requestId, [this, life = social_.life(), requestId, done = std::move(done)](FBManager::Deleted deleted) {
            if (!life) return;
            if (deleted != FBManager::Deleted::Unreached)
                std::erase_if(social_.lstappRequestsData,
                              [&](const FbAppRequestData& r) { return r.request_id == requestId; });
            // Yes gives (true, false), Gone gives (false, true), and Unreached gives (false,
            // false) with the request still listed, so it can be tried again.
            done(deleted == FBManager::Deleted::Yes, deleted == FBManager::Deleted::Gone);
        });
}

void SocialRequests::SendAppRequest(std::string title, std::string message, const std::vector<std::string>& to,
                                    std::string_view kind, std::string_view value, Answer done) {
    FBManager* client = social_.client();
    if (!client || to.empty()) {
        if (done) controller().after(0, [done] { done(false); });
        return;
    }
    // The kind is copied into a string because the view may no longer be valid when the reply
    // comes.
    client->SendAppRequest({std::move(title), std::move(message), requestData(kind, value), to},
                           [this, life = social_.life(), kind = std::string(kind),
                            done = std::move(done)](std::vector<std::string> recipients) {
                               if (!life) return;
                               SentRequest_Callback(kind, recipients, done);
                           });
}

void SocialRequests::SentRequest_Callback(const std::string& kind, const std::vector<std::string>& recipients,
                                          const Answer& done) {
    social_.CurrentTimeStep();
    const RequestKind* known = findRequestKind(kind);
    // A nonzero LifeSentFromMessage lets this send pass without starting a cool-down.
    if (!recipients.empty() && prefs::LifeSentFromMessage.get() == 0 && known && known->flag) {
        RequestStamps& stamps = GameDataManager::Instance().requestStamps;
        const std::string& meId = social_.MeId;
        // With a listed friend, an unlisted one and the player as recipients, only the first is
        // stamped, yet the answer is still true.
        for (const std::string& id : recipients) {
            ServerFriendsData* row = social_.lstServerFriendData.find(id);
            if (!row || id == meId) continue;
            const SocialRequest request{meId, id, kind};
            stamps.Remove_FBAppRequestNode(request);
            row->*known->flag = false;
            stamps.Insert_FBAppRequestNode(request, social_.currentFbTimestamp);
        }
    }
    if (done) done(!recipients.empty());
    // Reset after the answer, so the exemption covers one completed send and `done` can still read
    // it.
    prefs::LifeSentFromMessage.set(0);
}

}  // namespace puffmere
