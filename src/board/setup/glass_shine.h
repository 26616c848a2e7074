// The gleam that comes and goes on the glass of a bird's cage.
#pragma once

#include "prelude/prelude.h"

namespace puffmere {

// Fades its object in and out for ever.
class s_GlassFadeAnimation : public Component {
public:
    explicit s_GlassFadeAnimation(float delay) : delay_(delay) {}

protected:
    void onEnable() override { start(shine()); }

private:
    Routine shine();

    float delay_;  // before every fade-in
};

}  // namespace puffmere
