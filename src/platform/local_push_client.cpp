#include "platform/local_push_client.h"

#include "engine/core/time.h"

namespace puffmere {

PushClient& pushClient() { return PushPort::get(); }

void LocalPushClient::subscribe(std::string_view topic) {
    calls.push_back({"subscribe", std::string(topic), engine::Time::now(engine::Clock::Real)});
    if (request()) topics.emplace(topic);
}

void LocalPushClient::unsubscribe(std::string_view topic) {
    calls.push_back({"unsubscribe", std::string(topic), engine::Time::now(engine::Clock::Real)});
    if (request()) topics.erase(std::string(topic));
}

}  // namespace puffmere
