// The full-screen overlay that hides a change of screens.
#pragma once

#include "prelude/prelude.h"

namespace puffmere {

class LoadingBar : public Component {
public:
    // The logo and "Loading...", or only balloons that fly up: on the way to a result nobody should feel kept waiting.
    enum class Look { Splash, Balloons };

    // For that long, fades included. A showing that is under way goes on unchanged.
    void show(float duration, Look look = Look::Splash);
};

}  // namespace puffmere
