/*
 * Turns a reminder into a request to the platform's notifier, its delay first moved out of the
 * night by setTime. The tag, the reward and its type travel as callback data, and the controller
 * takes the notifier's launch data once, when it is built. The toast builder at the end stands
 * apart: it composes XML and a fire time, and applies no night shift.
 */
#include "services/notifications.h"

#include "core/game_editor.h"
#include "core/xml_parser.h"
#include "platform/notifier.h"

namespace puffmere {

NotificationController& notifications() {
    static PerRun<NotificationController> controller;
    return *controller;
}

NotificationController::NotificationController() : NotificationReward(notifier().launchData().value_or("NA")) {}

void NotificationController::setNotification(float delaySeconds, const Reminder& reminder) {
    if (GameEditor::withCreator) return;
    // The delay is cut to whole seconds, so 90.9 counts as 90. Bars separate the three parts of
    // the callback data, so no part may hold a bar itself.
    notifier().schedule({
        .id = notifier().nextId(),
        .delaySeconds = setTime(static_cast<int>(delaySeconds)),
        .channelId = reminder.channelId,
        .channelName = reminder.channelName,
        .title = reminder.title,
        .message = reminder.message,
        .ticker = reminder.message,
        .callbackData = fmt::format("{}|{}|{}", reminder.tag, reminder.reward, reminder.rewardType),
    });
}

void NotificationController::CancelAllNotification() {
    if (!GameEditor::withCreator) notifier().cancelAll();
}

int NotificationController::setTime(int delaySeconds, bool changeTime) {
    constexpr int morning = 9;
    constexpr int night = 21;
    const int hour = static_cast<int>((toLocal(utcNow()) + delaySeconds) % secondsPerDay / secondsPerHour);

    int shift = std::max(morning - hour, 0);
    // At hour 22 the shift is 24 + 9 - 22 = 11, so 22:30 becomes 9:30. With changeTime, hours 21
    // and 22 give -1 and -2, and both land in the hour from 20:00.
    if (hour >= night) shift = changeTime && hour <= night + 1 ? night - 1 - hour : 24 + morning - hour;
    return delaySeconds + shift * secondsPerHour;
}

namespace NotificationHelper_WSA {

Toast SetNotification(const std::string& title, const std::string& text, const std::string& launchArgument,
                      const std::string& imageName, int minutesFromNow) {
    pugi::xml_document document;
    pugi::xml_node toast = document.append_child("toast");
    toast.append_attribute("launch") = launchArgument.c_str();
    pugi::xml_node binding = toast.append_child("visual").append_child("binding");
    binding.append_attribute("template") = "ToastGeneric";
    binding.append_child("text").text() = title.c_str();
    binding.append_child("text").text() = text.c_str();
    pugi::xml_node image = binding.append_child("image");
    image.append_attribute("placement") = "hero";
    image.append_attribute("src") = ("ms-appx:///Assets/" + imageName).c_str();
    return {XMLParser::toText(document).value_or(""), utcNow() + UnixTime{minutesFromNow} * secondsPerMinute};
}

}  // namespace NotificationHelper_WSA
}  // namespace puffmere
