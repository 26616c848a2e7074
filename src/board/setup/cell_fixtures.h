// The objects that a level fixes to its cells: cages, rings, gummies, teleports and exits.
#pragma once

#include <string_view>

namespace puffmere {

struct BoardLayout;
struct LevelDocument;

// Their names among the children of a cell's object. What spans several cells hangs from the first of them.
namespace fixtureNames {
inline constexpr std::string_view bird = "princess";  // the whole picture
inline constexpr std::string_view glass = "glass";    // on every cell of a cage
inline constexpr std::string_view ring = "ring";
inline constexpr std::string_view gummy = "gummy";
inline constexpr std::string_view teleport = "teleport";
inline constexpr std::string_view candyBagExit = "candyBagTeleport";
inline constexpr std::string_view robotSaucer = "robotSaucer";
inline constexpr std::string_view trampoline = "Fish_Trempoline";
}  // namespace fixtureNames

void placeCellFixtures(const LevelDocument& document);

// Hands the chains to the cascade and marks their cells.
void teleportSetUp(const BoardLayout& layout);

}  // namespace puffmere
