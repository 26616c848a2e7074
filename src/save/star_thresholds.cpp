/*
 * Reads XML tables of score thresholds into rows by level, then uses them to rate a score in stars
 * or to make up a score for a won level. Both uses go through find, which takes the downloaded
 * table for levels beyond the built-in ones while runtime episodes exist, and the built-in table
 * otherwise.
 */
#include "save/star_thresholds.h"

#include "core/constants.h"
#include "core/level_track.h"
#include "core/xml_parser.h"
#include "engine/core/arithmetic.h"
#include "prelude/parse.h"
#include "prelude/prelude.h"

namespace puffmere {

void StarThresholds::setBuiltIn(const pugi::xml_document& table) { builtIn_ = read(table); }

void StarThresholds::setDownloaded(const pugi::xml_document& table) { downloaded_ = read(table); }

StarThresholds::Table StarThresholds::read(const pugi::xml_document& table) {
    Table rows;
    for (const pugi::xpath_node& found : table.select_nodes("//Level")) {
        const int level = TryParseInt(found.node().attribute("id").value());
        auto scores = split(found.node().child_value(), ',');
        // Makes fields 1 and 2 exist even in a short row, so they can be indexed; fields past the
        // third are dropped.
        scores.resize(3);
        const auto twoStars = parseInt(scores[1]);
        const auto threeStars = parseInt(scores[2]);
        if (twoStars && threeStars) {
            // If a level appears twice, emplace keeps its first row.
            rows.emplace(level, Row{*twoStars, *threeStars});
        } else {
            logWarning("the star thresholds of level {} are garbled and left out", level);
        }
    }
    return rows;
}

std::optional<StarThresholds::Row> StarThresholds::find(int level) const {
    const bool isDownloaded = level > Constants::InGameLevels && levelWorld().RuntimeEpisodes > 0;
    if (isDownloaded && level > levelWorld().TOTAL_LEVELS) return std::nullopt;
    if (!isDownloaded && !builtIn_) {
        const XmlDocument table = XMLParser::ParseXML("Xmls/Data_xml/StarDetails", FileLocation::ApplicationResource);
        if (!table) logWarning("the star thresholds are missing");
        // A missing file is stored as an empty table, so it is neither looked for nor logged
        // again.
        builtIn_ = table ? read(*table) : Table();
    }
    const Table& table = isDownloaded ? downloaded_ : *builtIn_;
    const auto row = table.find(level);
    return row == table.end() ? std::nullopt : std::optional(row->second);
}

int StarThresholds::CalculateRatings(int level, int score) const {
    if (score < 1) return 0;
    const auto row = find(level);
    // The comparison is strict: with thresholds 2500 and 4000, a score of 4000 earns two stars and
    // 4001 earns three.
    if (row && score > row->threeStars) return 3;
    return row && score > row->twoStars ? 2 : 1;
}

int StarThresholds::Reset_Server_Score(int level) const { return Reset_Server_Score(level, rng()); }

int StarThresholds::Reset_Server_Score(int level, engine::Random& random) const {
    const auto row = find(level);
    if (!row) return 0;
    // For 2500 and 4000 the limit is 4000 + 2000 = 6000. The sum saturates, so huge thresholds
    // cannot overflow.
    const int limit = saturatingAdd(row->threeStars, row->threeStars / 2);
    return limit > row->twoStars ? random.range(row->twoStars, limit) : row->twoStars;
}

}  // namespace puffmere
