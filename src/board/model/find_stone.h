// A level designer's tally of the thin stone in the opening levels.
#pragma once

#include "prelude/prelude.h"

namespace puffmere {

// Counts when its object starts. Only stone of one and of two layers counts, by its layers.
class findStone : public Component {
public:
    int stonecount = 0;

protected:
    void onStart() override;
};

}  // namespace puffmere
