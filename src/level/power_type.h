// The specials that a piece can be turned into. Only the first four and the rainbow have the numbers of their kinds.
#pragma once

namespace puffmere {

enum class PowerType {
    StripeVertical = 1,
    StripeHorizontal = 2,
    Wrapper = 3,
    Butterfly = 4,
    Plus = 5,
    ArrowPower = 6,  // fires like a plus, and shows no colour
    Rainbow = 9,
    ExtraTime = 10,
    ExtraMoves = 11,
};

constexpr bool isPowerType(PowerType type) {
    using enum PowerType;
    return (type >= StripeVertical && type <= ArrowPower) || (type >= Rainbow && type <= ExtraMoves);
}

}  // namespace puffmere
