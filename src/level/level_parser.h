// Reads the text of a level document. It touches no scene, draws no chance and reads no preference.
#pragma once

#include <string_view>

#include "level/level_document.h"
#include "level/level_error.h"

namespace puffmere {

// Throws LevelError for a document that cannot be played. `fileName` only serves that error's message.
LevelDocument parseLevel(std::string_view xml, std::string_view fileName);

}  // namespace puffmere
