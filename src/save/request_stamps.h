// "FacebookData.dat": when each kind of request was last sent to each friend, so that the wait holds across restarts.
#pragma once

#include <string>
#include <vector>

#include "save/saved_file.h"

namespace puffmere {

struct SocialRequest {
    std::string MeId;
    std::string FbId;
    // "send_life", "ask_life", "send_move" or "ask_move".
    std::string Data;

    bool operator==(const SocialRequest&) const = default;
};

class RequestStamps {
public:
    RequestStamps();

    void load();

    // Stamps are seconds since 1970; a request that was never sent has 0.
    double Get_RequestTimeStamp(const SocialRequest& request) const;
    void Insert_FBAppRequestNode(const SocialRequest& request, double timeStamp);
    void Remove_FBAppRequestNode(const SocialRequest& request);

private:
    struct Stamp {
        SocialRequest request;
        double time;
    };

    bool save() const;

    SavedFile file_;
    std::vector<Stamp> stamps_;
};

}  // namespace puffmere
