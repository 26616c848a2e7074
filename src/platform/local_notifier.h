// A notifier that shows nothing, and records what is scheduled.
#pragma once

#include <vector>

#include "engine/core/time.h"
#include "platform/notifier.h"
#include "platform/port.h"

namespace puffmere {

class LocalNotifier : public Notifier {
public:
    std::vector<Notification> scheduled;
    std::optional<std::string> openedWith;
    // What the game asked, in order: "schedule" with the reminder's id, or "cancel" for all of them.
    struct Call {
        std::string name;
        int id = 0;
        double seconds = 0;  // real time
    };
    std::vector<Call> calls;
    // Only the latest are kept, so that a game that nobody asks holds no more of them however long it runs.
    static constexpr size_t keptCalls = 4096;

    int nextId() override { return ++lastId_; }
    void schedule(Notification notification) override {
        note({"schedule", notification.id, engine::Time::now(engine::Clock::Real)});
        scheduled.push_back(std::move(notification));
    }
    void cancelAll() override {
        note({"cancel", 0, engine::Time::now(engine::Clock::Real)});
        scheduled.clear();
    }
    std::optional<std::string> launchData() const override { return openedWith; }

private:
    void note(Call call) {
        if (calls.size() >= keptCalls) calls.erase(calls.begin());
        calls.push_back(std::move(call));
    }

    int lastId_ = 0;
};

using NotifierPort = Port<Notifier, LocalNotifier>;

}  // namespace puffmere
