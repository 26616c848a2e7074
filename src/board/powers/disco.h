// The disco mode, in which every match makes a special and scores five-fold.
#pragma once

#include "board/record.h"

namespace puffmere {

class Disco : public Record {
public:
    // Waits for a disco that is running to end, and for a level that has stopped to go on.
    Routine StartOnFire(bool fromBoost);
    // For the level's end: without the usual pauses, and at any point of the show.
    void stopOnFireInBetween();
    // Has the dancer throw, and gives it; null when there is none.
    Ref<Object> startThrow();

    bool onFireOn = false;

protected:
    void onBoardBuilt() override;

private:
    Routine makeLetters();
    Routine OnFire(bool fromBoost);
    Routine DinoActivationAnimation();
    void bringInDancer();
    Routine onFireCounterReduce(int time);
    Routine stopOnFire(bool delay);
    void releaseScreen();

    bool ending_ = false;
    bool holdsScreen_ = false;  // the other banners wait for this one
    Ref<Object> BlackBgForOnFire;
    Ref<Object> dragonModel;
    Ref<Object> discoLights;
};

inline Disco& disco() { return record<Disco>(); }

}  // namespace puffmere
