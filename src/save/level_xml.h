// Level records to and from the "level" elements of the three progress files.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The text of a progress file. It is kept from save to save, and written again only from the first record that differs
// from what it was written from: a veteran has thousands of records, and a win changes one or two near the end.
class LevelsText {
public:
    const std::string& of(const std::deque<LevelData>& levels, LevelAttributes attributes);
    // How many records the last text wrote anew: those between the records alike at its start and at its end.
    size_t rewritten() const { return rewritten_; }

private:
    std::string xml_;
    std::optional<LevelAttributes> attributes_;
    // The records as they were written, and where the element of each ends in the text.
    std::deque<LevelData> written_;
    std::vector<size_t> ends_;
    size_t rewritten_ = 0;
};

}  // namespace puffmere
