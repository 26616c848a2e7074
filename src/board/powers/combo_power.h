// The combo power: once in a level, a video buys extra moves and a bomb, or darts against a boss.
#pragma once

#include "board/record.h"

namespace puffmere {

class ComboPower : public Record {
public:
    // Dresses its button. The very first time, it needs no video.
    void offer(bool firstTime);
    void ComboPowerClicked();

    bool combopowerused = false;

protected:
    void onCreate() override;

private:
    void grant();
    Routine AddComboPowers();

    bool isComboFirstTime = false;
};

inline ComboPower& comboPower() { return record<ComboPower>(); }

}  // namespace puffmere
