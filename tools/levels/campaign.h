// The campaign's sources in assets/levels/, and what the build makes of them.
#pragma once

#include <filesystem>
#include <optional>

#include "levels/events.h"
#include "levels/shapes.h"
#include "levels/table.h"

namespace puffmere::levels {

// The allowance and the stars that a document states, and the same document with others.
Terms termsOf(const std::string& document);
std::string withTerms(std::string document, const Terms& terms);
bool isTimed(const std::string& document);

class Campaign {
public:
    // `planAnew` puts a fresh plan in place of the table.
    explicit Campaign(std::filesystem::path folder, bool planAnew = false);

    const Table& table() const { return table_; }
    const Row& row(LevelId id) const;

    // A hand-made document wins over the row's design, and holds its own terms.
    bool isHandMade(LevelId id) const;
    // Nothing when the design cannot be laid out. An easier edition is its regular level on other terms.
    std::optional<std::string> tryDocumentOf(const Row& row) const;
    std::string documentOf(const Row& row) const;

    // Replaces the level's row. A hand-made document is given the row's terms at once.
    void update(const Row& row);
    void saveTable() const;

    // The level tournaments' documents that the slot table beside the levels (data/TournamentSlots.xml) asks for.
    std::vector<EventLevel> eventLevelsOf() const;

    // Writes every document, the level tournaments' too, the star thresholds and the level-to-tip table into the game's
    // content folder.
    void expand(const std::filesystem::path& content) const;

private:
    size_t indexOf(LevelId id) const;

    std::filesystem::path folder_;
    Shapes shapes_;
    Table table_;
};

}  // namespace puffmere::levels
