// Why a level cannot be played.
#pragma once

#include <stdexcept>

namespace puffmere {

// The message names the file and, where there is one, the element: "Level-7.xml: Orders/Counts: needs 3 items".
class LevelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace puffmere
