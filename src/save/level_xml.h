// Level records to and from the "level" elements of the three progress files.
#pragma once

#include <deque>
#include <string>

#include "save/level_data.h"

namespace pugi {
class xml_document;
}

namespace puffmere {

// In document order. A missing or garbled attribute takes its default; an element without a level number is dropped.
std::deque<LevelData> readLevels(const pugi::xml_document& document);

enum class LevelAttributes { ProgressOnly, WithStatistics };

// Replaces the text in `xml`, reusing its memory.
void writeLevels(const std::deque<LevelData>& levels, LevelAttributes attributes, std::string& xml);

}  // namespace puffmere
