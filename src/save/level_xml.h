// Level records to and from the "level" elements of the three progress files.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "save/level_data.h"

namespace pugi {
class xml_document;
}

namespace puffmere {

// In document order. A missing or garbled attribute takes its default; an element without a level number is dropped.
std::deque<LevelData> readLevels(const pugi::xml_document& document);

enum class LevelAttributes { ProgressOnly, WithStatistics };

// The text that the element of a record has, or would have, in the attribute of that name; nothing for a name that
// the format does not have.
std::optional<std::string> attributeText(const LevelData& level, std::string_view name);

// Replaces the text in `xml`, reusing its memory.
void writeLevels(const std::deque<LevelData>& levels, LevelAttributes attributes, std::string& xml);

}  // namespace puffmere
