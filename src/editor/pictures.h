// The editor's pictures: the game's own sprites for each cell and piece code, and for the editor's named pictures.
#pragma once

#include <string>
#include <string_view>

namespace puffmere::editor {

// Empty where a code is best shown by its colour alone.
std::string cellPicture(int code);
std::string piecePicture(int code);
// The sprite that stands for one of the editor's named pictures, such as "Candy_6_Selected"; empty for none.
std::string creatorPicture(std::string_view name);

}  // namespace puffmere::editor
