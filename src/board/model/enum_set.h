// A constant set of small enumerators, as one word.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace puffmere {

// Keeps one bit for each enumerator in a 64-bit word, so that sets can be built and combined in
// constant expressions. Enumerators must have values from 0 to 63. A range is a subtraction: from
// 2 to 4 it is 32 - 4 = 28, which is bits 2, 3 and 4.
template <class Enum>
class EnumSet {
public:
    constexpr EnumSet() = default;
    constexpr EnumSet(std::initializer_list<Enum> members) {
        for (const Enum member : members) bits_ |= bit(member);
    }

    // Both ends belong to it.
    static constexpr EnumSet range(Enum first, Enum last) { return fromBits(bit(last) * 2 - bit(first)); }

    constexpr bool contains(Enum member) const { return (bits_ & bit(member)) != 0; }
    constexpr EnumSet operator|(EnumSet other) const { return fromBits(bits_ | other.bits_); }
    constexpr EnumSet operator-(EnumSet other) const { return fromBits(bits_ & ~other.bits_); }

private:
    // The 1 is widened before the shift, as a plain int would be too narrow for the higher
    // enumerators.
    static constexpr std::uint64_t bit(Enum member) { return std::uint64_t{1} << static_cast<unsigned>(member); }
    static constexpr EnumSet fromBits(std::uint64_t bits) {
        EnumSet set;
        set.bits_ = bits;
        return set;
    }

    std::uint64_t bits_ = 0;
};

}  // namespace puffmere
