/*
 * Holds the one OnlinePlay, built with its defaults on the first call and shared by all callers.
 */
#include "board/online_play.h"

namespace puffmere {

OnlinePlay& onlinePlay() {
    static OnlinePlay play;
    return play;
}

}  // namespace puffmere
