// Push messages, which the operators send to the devices that follow a topic.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/event.h"

namespace puffmere {

class PushClient {
public:
    virtual ~PushClient() = default;

    engine::Event<const std::string&> messageReceived;
    // The token under which the service knows this device.
    engine::Event<const std::string&> tokenReceived;

    virtual void subscribe(std::string_view topic) = 0;
    virtual void unsubscribe(std::string_view topic) = 0;
};

PushClient& pushClient();

}  // namespace puffmere
