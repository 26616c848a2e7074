/*
 * Passes topic changes to the push service, holding them in a queue until the services have
 * started. OnFirebaseInitialized attaches the handlers, follows the common topic and then replays
 * the queue in order.
 */
#include "services/messaging.h"

#include "platform/push_client.h"
#include "prelude/prelude.h"
#include "services/enum_name.h"

namespace puffmere {
namespace {

std::string_view topicName(Topics topic) { return enumName<Topics::Season_Event_3>(topic); }

void OnMessageReceived(const std::string& message) { logInfo("Firebase OnMessageReceived {}", message); }

// The token itself must stay out of the log.
void OnTokenReceived(const std::string& /*token*/) { logDebug("the push service has registered this device"); }

}  // namespace

Messaging& messaging() {
    static PerRun<Messaging> topics;
    return *topics;
}

void Messaging::OnFirebaseInitialized() {
    logDebug("Initializing Firebase Messaging");
    pushClient().messageReceived.subscribe(thisRun(), OnMessageReceived);
    pushClient().tokenReceived.subscribe(thisRun(), OnTokenReceived);
    pushClient().subscribe(topic);

    // Must be set before the replay, or SubscribeTopics would put each change back into the queue.
    started_ = true;
    for (const auto& [subscribe, unsubscribe] : std::exchange(waiting_, {})) SubscribeTopics(subscribe, unsubscribe);
}

void Messaging::SubscribeTopics(Topics subscribe, Topics unsubscribe) {
    if (!started_) {
        waiting_.emplace_back(subscribe, unsubscribe);
        return;
    }
    // Leaving comes before joining, so a topic named on both sides ends up followed.
    if (unsubscribe != Topics::NONE) pushClient().unsubscribe(topicName(unsubscribe));
    if (subscribe != Topics::NONE) pushClient().subscribe(topicName(subscribe));
}

}  // namespace puffmere
