// The two popups that sell a full set of lives: to a player who has none, and to one who has some.
#pragma once

namespace puffmere {

// It also offers a life for a video, if there is one to watch.
void openNoLifeLeft();
void openWantMoreEnergy();

}  // namespace puffmere
