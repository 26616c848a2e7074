// A push service that sends nothing, and records which topics the device follows.
#pragma once

#include <set>

#include "platform/port.h"
#include "platform/push_client.h"
#include "platform/stand_in.h"

namespace puffmere {

class LocalPushClient : public PushClient, public StandIn {
public:
    std::set<std::string> topics;
    // What the game asked, in order: "subscribe" or "unsubscribe", with the topic.
    struct Call {
        std::string name, topic;
        double seconds = 0;  // real time
    };
    std::vector<Call> calls;
    // Only the latest are kept, so that a game that nobody asks holds no more of them however long it runs.
    static constexpr size_t keptCalls = 4096;

    void subscribe(std::string_view topic) override;
    void unsubscribe(std::string_view topic) override;

private:
    void note(std::string_view name, std::string_view topic);
};

using PushPort = Port<PushClient, LocalPushClient>;

}  // namespace puffmere
