// The push topics that the device follows, which sort players into groups for the operators' messages.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace puffmere {

// An enumerator's name is the topic's.
// clang-format off
enum class Topics {
    NONE = 0,
    Non_Active, Active, Non_Paying,
    First_Watch_Video, Third_Watch_Video, GreaterThanFive_Watch_video, Fifteen_Plus_Watch_Video,
    Five_Plus_Levels, Ten_Plus_Levels, Twenty_Plus_Levels, Fifty_Plus_Levels,
    One_InApp, Three_InApp, Seven_Plus_InApp, Fifteen_Plus_InApp, Whale_InApp,
    Five_Event_1, Five_Event_3, Ten_Event_1, Ten_Event_3, Blast_Event_1, Blast_Event_3,
    Star_Event_1, Star_Event_3, Trophy_Event_1, Trophy_Event_3, Season_Event_1, Season_Event_3
};
// clang-format on

class Messaging {
public:
    // The one that every device follows.
    std::string topic = "default";

    void OnFirebaseInitialized();
    // Either may be NONE. A change waits until the services are ready, so that none goes out before consent.
    void SubscribeTopics(Topics subscribe, Topics unsubscribe);

private:
    bool started_ = false;
    std::vector<std::pair<Topics, Topics>> waiting_;
};

Messaging& messaging();

}  // namespace puffmere
