/*
 * Turns the campaign's table of rows into level documents, and writes these with their star, tip
 * and tournament data into the game's content folder. A row's document comes from a hand-made file
 * if there is one, from the regular edition for an easier one, or else from the generator; the
 * row's terms are then put into its text. The constructor loads and sorts the table, on which
 * every lookup by id relies. Changed rows stay in memory until saveTable(), though a hand-made
 * file is rewritten at once.
 */
#include "levels/campaign.h"

#include <fmt/ranges.h>

#include <algorithm>
#include <set>

#include "levels/events.h"
#include "levels/generator.h"
#include "levels/plan.h"
#include "pack/host.h"
#include "pack/text.h"
#include "tournaments/slot_table.h"

namespace puffmere::levels {
namespace {

namespace fs = std::filesystem;

constexpr const char* tableFile = "campaign.tsv";

// Documents are changed as text, so that a hand-made one keeps its layout and its comments.
struct Span {
    size_t start, length;
};

// Finds the first opening tag without attributes and takes the text up to the next "<", so it
// suits only elements that hold plain text. In "<Star>1,2,3</Star>" the content starts at 6 and
// has length 5.
Span contentOf(const std::string& document, std::string_view element) {
    const std::string opening = fmt::format("<{}>", element);
    const size_t found = document.find(opening);
    if (found == document.npos) throw std::runtime_error("a level has no " + opening);
    const size_t start = found + opening.size();
    return {start, document.find('<', start) - start};
}

std::string textOf(const std::string& document, std::string_view element) {
    const auto [start, length] = contentOf(document, element);
    return document.substr(start, length);
}

// Searches again on each call, because an earlier replacement may have shifted every offset behind
// it.
void replaceText(std::string& document, std::string_view element, const std::string& text) {
    const auto [start, length] = contentOf(document, element);
    document.replace(start, length, text);
}

const char* allowanceElement(const std::string& document) { return isTimed(document) ? "TotalTime" : "NoOfMoves"; }

// An unchanged file is not touched and keeps its modification time.
void writeIfChanged(const fs::path& file, const std::string& text) {
    if (!fs::exists(file) || pack::readFile(file) != text) pack::writeFile(file, text);
}

}  // namespace

// Any mode other than exactly "Moves" counts as timed.
bool isTimed(const std::string& document) { return textOf(document, "Mode") != "Moves"; }

Terms termsOf(const std::string& document) {
    Terms terms{std::stoi(textOf(document, allowanceElement(document)))};
    const std::vector<std::string> stars = pack::split(textOf(document, "Star"), ",");
    // A document with too few stars throws here; numbers beyond the expected ones are ignored.
    for (size_t index = 0; index < terms.stars.size(); ++index) terms.stars[index] = std::stoi(stars.at(index));
    return terms;
}

std::string withTerms(std::string document, const Terms& terms) {
    replaceText(document, allowanceElement(document), std::to_string(terms.allowance));
    replaceText(document, "Star", fmt::format("{}", fmt::join(terms.stars, ",")));
    return document;
}

// The members are initialized in the order of their declaration, and this needs it: the shapes are
// read from folder_, and a fresh plan is made from shapes_.
Campaign::Campaign(fs::path folder, bool planAnew)
    : folder_(std::move(folder)),
      shapes_(parseShapes(pack::readFile(folder_ / "shapes.txt"))),
      table_(planAnew ? planCampaign(shapes_) : parseTable(pack::readFile(folder_ / tableFile))) {
    std::ranges::sort(table_, {}, &Row::id);
}

size_t Campaign::indexOf(LevelId id) const {
    const auto found = std::ranges::lower_bound(table_, id, {}, &Row::id);
    // The search yields the first row that is not below the id, which may be a different level,
    // hence the second test.
    if (found == table_.end() || found->id != id) throw std::runtime_error("the table has no level " + id.name());
    return static_cast<size_t>(found - table_.begin());
}

const Row& Campaign::row(LevelId id) const { return table_[indexOf(id)]; }

bool Campaign::isHandMade(LevelId id) const { return fs::exists(folder_ / id.fileName()); }

std::optional<std::string> Campaign::tryDocumentOf(const Row& level) const {
    if (isHandMade(level.id)) return pack::readFile(folder_ / level.id.fileName());
    // An easier edition takes the document of the regular row with its number, hand-made or
    // generated, and the terms below replace the regular ones.
    const std::optional<std::string> document = level.id.edition == Edition::Easier
                                                    ? tryDocumentOf(row({Edition::Regular, level.id.number}))
                                                    : generate(level.id, level.design, shapes_);
    return document ? std::optional(withTerms(*document, level.terms)) : std::nullopt;
}

std::string Campaign::documentOf(const Row& level) const {
    if (std::optional<std::string> document = tryDocumentOf(level)) return *std::move(document);
    throw std::runtime_error(
        fmt::format("level {}: {} finds no room on {}", level.id.name(), level.design.recipe, level.design.shape));
}

// The row is found by its own id, so replacing it keeps the table sorted.
void Campaign::update(const Row& level) {
    table_[indexOf(level.id)] = level;
    if (isHandMade(level.id)) writeIfChanged(folder_ / level.id.fileName(), withTerms(documentOf(level), level.terms));
}

// A calibration may be interrupted at any moment.
void Campaign::saveTable() const {
    // The new table is written in full beside the old one and then renamed over it, so an
    // interruption while writing leaves the old table whole.
    const fs::path fresh = folder_ / fmt::format("{}.new", tableFile);
    pack::writeFile(fresh, toText(table_));
    fs::rename(fresh, folder_ / tableFile);
}

std::vector<EventLevel> Campaign::eventLevelsOf() const {
    const std::vector<TournamentLevelSlots> bands =
        parseSlotTable(pack::readFile(folder_.parent_path() / "data/TournamentSlots.xml"));
    return eventLevels(bands, table_, [this](LevelId id) { return isHandMade(id); });
}

void Campaign::expand(const fs::path& content) const {
    const fs::path levelPack = content / "packs/levels";
    fs::create_directories(levelPack);
    // Sized beforehand, so that each parallel task writes only to its own element and needs no
    // lock.
    std::vector<Terms> terms(table_.size());
    pack::inParallel(table_.size(), [&](size_t index) {
        const std::string document = documentOf(table_[index]);
        terms[index] = termsOf(document);
        writeIfChanged(levelPack / table_[index].id.fileName(), document);
    });

    std::set<fs::path> wanted;
    std::string stars = "<Resources>\n", tips;
    for (size_t index = 0; index < table_.size(); ++index) {
        const Row& level = table_[index];
        wanted.insert(level.id.fileName());
        // The star and tip tables are keyed by number alone, which an easier edition shares with
        // its regular level.
        if (level.id.edition != Edition::Regular) continue;
        stars += fmt::format("  <Level id=\"{}\">{}</Level>\n", level.id.number, fmt::join(terms[index].stars, ","));
        tips += fmt::format("{},{}\n", level.id.number, tipFor(level));
    }
    for (const EventLevel& event : eventLevelsOf()) {
        wanted.insert(event.fileName);
        // Copies a document that the parallel step has just written, so this has to come after it.
        writeIfChanged(levelPack / event.fileName, pack::readFile(levelPack / event.source.fileName()));
    }
    pack::writeFile(content / "data/Xmls/Data_xml/StarDetails.xml", stars + "</Resources>\n");
    pack::writeFile(content / "data/loading_tips.csv", tips);

    // Hand-made documents without a row, such as those of a tournament, are shipped as they are.
    for (const fs::path& file : pack::filesUnder(folder_, ".xml")) {
        // Only names not yet wanted are copied, so a raw file never overwrites a document written
        // with its row's terms.
        if (wanted.insert(file.filename()).second) writeIfChanged(levelPack / file.filename(), pack::readFile(file));
    }
    // Clears out leftovers of earlier builds. It has to come last, when `wanted` holds every name.
    for (const fs::path& file : pack::filesUnder(levelPack)) {
        if (!wanted.contains(file.filename())) fs::remove(file);
    }
}

}  // namespace puffmere::levels
