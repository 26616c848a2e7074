// Reads the text of a level document. It touches no scene, draws no chance and reads no preference.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/xml_text.h"
#include "level/level_document.h"
#include "level/level_error.h"

namespace puffmere {

// A level document is a few kilobytes and four deep; one far beyond that is no level, wherever it came from.
inline constexpr engine::XmlBounds levelXmlBounds{1u << 20, 16};

// Throws LevelError for a document that cannot be played. `fileName` only serves that error's message.
LevelDocument parseLevel(std::string_view xml, std::string_view fileName);

// Why the document cannot be played, or nothing when it can: what a download must pass before it is kept.
std::optional<std::string> levelProblem(std::string_view xml, std::string_view fileName);

}  // namespace puffmere
