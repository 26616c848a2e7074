/*
 * Keeps the set of followed topics in step with the calls; a call whose request fails is still
 * recorded but leaves the set alone.
 */
#include "platform/local_push_client.h"

#include "engine/core/time.h"

namespace puffmere {

PushClient& pushClient() { return PushPort::get(); }

void LocalPushClient::subscribe(std::string_view topic) {
    note("subscribe", topic);
    if (request()) topics.emplace(topic);
}

void LocalPushClient::unsubscribe(std::string_view topic) {
    note("unsubscribe", topic);
    // The set compares plain strings, so erasing by a string_view needs a copy.
    if (request()) topics.erase(std::string(topic));
}

void LocalPushClient::note(std::string_view name, std::string_view topic) {
    if (calls.size() >= keptCalls) calls.erase(calls.begin());
    calls.push_back({std::string(name), std::string(topic), engine::Time::now(engine::Clock::Real)});
}

}  // namespace puffmere
