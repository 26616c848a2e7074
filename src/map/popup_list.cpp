/*
 * Runs the map's waiting entries by one routine at a time. Adding to an idle list, resume() and
 * the closing of a window all lead to run(), which starts the routine only on a live map with no
 * window open. The routine ends once an entry has opened a window, and that window's closing
 * starts the next one.
 */
#include "map/popup_list.h"

#include "core/touch_gate.h"
#include "core/window_stack.h"
#include "map/episode_screen_manager.h"

namespace puffmere {
namespace {

constexpr float pauseBetweenPopups = 0.5f;

}  // namespace

REGISTER_COMPONENT(PopupList);

void PopupList::onCreate() {
    listenWhileLive(windows().OnScreenStatusUpdatedEvent, [this](bool isSpawned, const std::string&) {
        if (!isSpawned) run(pauseBetweenPopups);
    });
}

bool PopupList::isStageFree() { return isMapOnTop() && windows().empty(); }

void PopupList::add(PopupQueue entry) {
    if (std::ranges::count(lst_popups, entry.name, &PopupQueue::name) > 0) return;
    if (std::ranges::count(windows().names(), entry.name) > 0) return;
    // Taken before the insertion, after which the list is no longer empty.
    const bool idle = lst_popups.empty() && !map().isNormalFlowRunning;
    // Goes behind its equals: a new 2 in 1, 2, 2, 3 lands just before the 3.
    const auto place = std::ranges::upper_bound(lst_popups, entry.priority, {}, &PopupQueue::priority);
    lst_popups.insert(place, std::move(entry));
    if (idle) run(0);
}

void PopupList::resume() { run(0); }

void PopupList::clear() {
    lst_popups.clear();
    stopAllRoutines();
    // The stopped routine never reaches its own reset, and run() would refuse to start again.
    IsPopupFlowRunning = false;
}

void PopupList::run(float timeDelay) {
    if (live() && !IsPopupFlowRunning && !lst_popups.empty() && isStageFree()) start(ExecutePopupListData(timeDelay));
}

Routine PopupList::ExecutePopupListData(float timeDelay) {
    IsPopupFlowRunning = true;
    if (timeDelay > 0) {
        touchGate().DisableTouchForDelay();
        co_await seconds(timeDelay);
    }
    // Until one of them has opened something, whose closing starts the next run.
    while (!lst_popups.empty() && isStageFree()) {
        // Taken out before it runs, because running it may add entries to the list.
        const PopupQueue entry = std::move(lst_popups.front());
        lst_popups.erase(lst_popups.begin());
        if (!isOrdinaryMap() && !runsOnEveryTrack(entry.priority)) continue;

        touchGate().DisableTouchForDelay();
        entry.run();
        if (entry.isPopup()) continue;
        // An action may take a frame to open its popup, or keep the map busy for a while.
        co_await seconds(2 * Time::step);
        co_await until([this] { return !map().isNormalFlowRunning; });
    }
    IsPopupFlowRunning = false;
}

}  // namespace puffmere
