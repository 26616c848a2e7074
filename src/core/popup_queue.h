// An entry of the map's queue of things that wait to be shown, one at a time.
#pragma once

#include "prelude/prelude.h"

namespace puffmere {

// A lower value runs earlier.
enum class PopupPriority {
    RuntimeCondition = 0,
    GameUpdate = 1,
    StoryBoard = 2,
    League = 3,
    Trophy = 4,
    Gift = 5,
    DailyRewards = 6,
    LevelTournament = 7,
    Sale = 8,
    Boost = 9,
    frequencyPopups = 10,
};

// In a level tournament and in the special episode, entries of any other priority are dropped.
constexpr bool runsOnEveryTrack(PopupPriority priority) {
    using enum PopupPriority;
    return priority == RuntimeCondition || priority == GameUpdate || priority == DailyRewards ||
           priority == LevelTournament || priority == Boost;
}

struct PopupQueue {
    // A popup's template path or the name of an action. The queue holds each name once.
    std::string name;
    PopupPriority priority = PopupPriority::RuntimeCondition;
    // Hands values to the popup that has just opened.
    std::function<void(Object&)> setUp;
    // Runs in place of opening a popup.
    Callback action;

    bool isPopup() const { return !action; }
    void run() const;
};

}  // namespace puffmere
