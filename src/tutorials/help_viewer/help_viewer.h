// The paged viewer of demonstrations that the map's help button opens.
#pragma once

namespace puffmere {

struct HelpAll {
    static bool isAvailable() { return false; }  // PENDING(help_viewer)
    static void open() {}                        // PENDING(help_viewer)
};

}  // namespace puffmere
