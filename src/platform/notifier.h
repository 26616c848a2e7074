// Notifications that the device itself shows later, when the game may no longer be running.
#pragma once

#include <optional>
#include <string>

namespace puffmere {

struct Notification {
    int id = 0;
    int delaySeconds = 0;
    std::string channelId;
    std::string channelName;
    std::string title;
    std::string message;
    std::string ticker;
    std::string callbackData;
    std::string smallIcon = "notification_icon";
    std::string largeIcon = "app_icon";
    bool light = true;
    bool vibration = true;
    bool sound = true;
};

class Notifier {
public:
    virtual ~Notifier() = default;

    virtual int nextId() = 0;
    virtual void schedule(Notification notification) = 0;
    virtual void cancelAll() = 0;
    // The callback data of the notification that opened the game, if one did.
    virtual std::optional<std::string> launchData() const = 0;
};

Notifier& notifier();

}  // namespace puffmere
