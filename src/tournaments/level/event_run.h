// What the screens around a level do differently while a level tournament's level is played: the one place where the
// booster screen, the result screens and the rescue ask the tournament, so that they can stay one each.
#pragma once

#include <string>
#include <string_view>

#include "core/analytics_names.h"

namespace puffmere::event_run {

// The runs of five count down the levels left ("2 levels to go"); those of ten name the level.
struct Title {
    std::string_view id;
    int number = 0;
    // A count of levels to go, which takes the form of its number.
    bool counted = false;
};
Title levelTitle(int eventLevel);

ScreenName boostScreen();
// Where a video that the booster screen offers was watched, for the reports.
std::string_view boostVideoLocation();

// The booster screen of an event level opened: the newest event level is remembered as tried without boosters,
// unless it is already remembered.
void boostScreenOpened(int eventLevel);

// The name of the loading picture of the running kind, "Level_5" or "Level_10"; empty while none runs.
std::string loadingPicture();

// The rescue offer of an event level, and how its coins and videos are reported: "_level5", or "_level10", with
// "_blast" while the blast tournament runs.
ScreenName rescueScreen();
std::string rescueReport();

// The play button was pressed: a run of five remembers the level, so that leaving it costs the run.
void levelStarted(int eventLevel);

}  // namespace puffmere::event_run
