#include "platform/local_push_client.h"

namespace puffmere {

PushClient& pushClient() { return PushPort::get(); }

void LocalPushClient::subscribe(std::string_view topic) {
    if (request()) topics.emplace(topic);
}

void LocalPushClient::unsubscribe(std::string_view topic) {
    if (request()) topics.erase(std::string(topic));
}

}  // namespace puffmere
