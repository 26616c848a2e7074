/*
 * Keeps one shared SocialSide, built on first use with its logged-out defaults.
 */
#include "core/social_side.h"

namespace puffmere {

SocialSide& socialSide() {
    static SocialSide side;
    return side;
}

}  // namespace puffmere
