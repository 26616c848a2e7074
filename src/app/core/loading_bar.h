// The full-screen overlay that hides a change of screens.
#pragma once

#include "app/core/prelude.h"

namespace puffmere {

class LoadingBar : public Component {
public:
    // For that long, fades included. A showing that is under way goes on unchanged.
    void show(float duration);
};

}  // namespace puffmere
