// The paged viewer of demonstrations that the map's help button opens.
#pragma once

namespace puffmere {

struct HelpAll {
    static bool isAvailable() { return false; }  // PENDING(tutorials)
    static void open() {}                        // PENDING(tutorials)
};

}  // namespace puffmere
