// The level's driver: it knows the board's place in the scene and takes the level from its document to its intro.
#pragma once

#include "board/record.h"

namespace puffmere {

class GameProcess : public Record {
public:
    // The board and its roots share one frame: a cell's position is where its piece belongs.
    Ref<Object> gameBoard;
    Ref<Object> _BlockRoot;
    Ref<Object> _CandyRoot;
    Ref<Object> _GarbaseRoot;
    Ref<Object> _Temp;  // effects and flying copies, which the mask above the board does not cut

    Ref<Object> boardCam;
    // How far the board's camera stands from the interface's: an interface position plus this is the same place
    // on the board's side.
    Vec2 boardCamDiff{0};

protected:
    void onCreate() override;
    void onStart() override;

private:
    Routine SetGameProcess();
    Routine LoadLevel();
};

inline GameProcess& gameProcess() { return record<GameProcess>(); }

}  // namespace puffmere
