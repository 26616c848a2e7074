// The codes that the editor's palettes offer, with their names, from the game's own code tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace puffmere::editor {

struct PaletteEntry {
    int code = 0;
    std::string name;
};

// Every cell code that a level may hold, and the teleport tool.
const std::vector<PaletteEntry>& cellPalette();
// Every piece code from 0 to 142.
const std::vector<PaletteEntry>& piecePalette();

// How the board view shows a code: 0xRRGGBBAA.
std::uint32_t cellColour(int code);
std::uint32_t pieceColour(int code);

}  // namespace puffmere::editor
