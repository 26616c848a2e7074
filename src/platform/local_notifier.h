// A notifier that shows nothing, and records what is scheduled.
#pragma once

#include <vector>

#include "platform/notifier.h"
#include "platform/port.h"

namespace puffmere {

class LocalNotifier : public Notifier {
public:
    std::vector<Notification> scheduled;
    std::optional<std::string> openedWith;

    int nextId() override { return ++lastId_; }
    void schedule(Notification notification) override { scheduled.push_back(std::move(notification)); }
    void cancelAll() override { scheduled.clear(); }
    std::optional<std::string> launchData() const override { return openedWith; }

private:
    int lastId_ = 0;
};

using NotifierPort = Port<Notifier, LocalNotifier>;

}  // namespace puffmere
