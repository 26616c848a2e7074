// Reminders that the device shows after the game has been left, kept out of the night.
#pragma once

#include <string>

#include "core/date_time.h"

namespace puffmere {

struct Reminder {
    std::string message;
    // These three come back to the game when the reminder opens it.
    std::string tag;
    std::string reward;
    std::string rewardType;

    std::string title = "Puffmere";
    std::string channelId = "wendlow_puffmere";
    std::string channelName = "Default";
};

// Neither schedules nor cancels anything in a creator build.
class NotificationController {
public:
    NotificationController();

    void setNotification(float delaySeconds, const Reminder& reminder);
    void CancelAllNotification();
    // "tag|reward|type" of the reminder that opened the game, or "NA".
    const std::string& GetRewardData() const { return NotificationReward; }
    // The reminder's data is only ever read, so there is nothing to reset.
    void resetNotification() {}

    // The delay, lengthened by whole hours so that what would fall between 21:00 and 9:00 comes after 9:00.
    // With `changeTime`, what would fall in the first two of those hours is brought forward instead.
    static int setTime(int delaySeconds, bool changeTime = false);

private:
    std::string NotificationReward;
};

NotificationController& notifications();

// The toasts of the Windows store's build, which are composed but never scheduled.
namespace NotificationHelper_WSA {

struct Toast {
    std::string document;
    UnixTime fireTime = 0;
};

Toast SetNotification(const std::string& title, const std::string& text, const std::string& launchArgument,
                      const std::string& imageName, int minutesFromNow);
// Nothing is scheduled, so there is nothing to take back.
inline void ClearAlNotifications() {}
inline void RemoveAllScheduledNotifications() {}

}  // namespace NotificationHelper_WSA
}  // namespace puffmere
