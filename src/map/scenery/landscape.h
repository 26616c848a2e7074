// The country of one episode. The lands are templates in Map/Lands/, each filling in the template Map/Landscape.
#pragma once

#include "core/panel.h"

namespace puffmere {

class Landscape : public Panel {
public:
    // Writes the sign and plants the props.
    void settle(int episode, bool mirrored);
    // Where the n-th of `count` buttons stands, from the middle of the episode's bottom edge.
    Vec2 stop(int index, int count) const;
};

}  // namespace puffmere
