// The way from a level's button, past the lock and the lives, to its booster screen.
#pragma once

#include "map/map_part.h"

namespace puffmere {

class EpisodeScrollManager;
class LevelButton;

class LevelEntry : public MapPart {
public:
    // Takes the presses of a map that has just been made.
    void wire(EpisodeScrollManager& scrollMap);
    // In the next frame. Without a life to spend it opens the no-lives popup instead.
    void OpenBoostScreen(int LevelNumber);

private:
    void OnlevelButtonPressed(LevelButton& button);
    void checkAndOpen(int level);
    void StartGameplay(int level);
};

}  // namespace puffmere
