/*
 * Takes each .xml file of the level folder down two paths and compares the results. One path
 * parses the text straight into a LevelDocument; the other loads it into an editor draft,
 * normalises that, writes it as XML and parses what was written. Idle arrivals are reset on both
 * sides, while the kinds from the top are reordered only on the direct path. A fault travels as
 * text, and an empty text means that the two readings agree.
 */
#include <pugixml.hpp>

#include <numeric>
#include <ranges>
#include <sstream>

#include "editor/level_loader.h"
#include "editor/level_writer.h"
#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"
#include "level/level_parser.h"
#include "support/test.h"

namespace puffmere::editor {
namespace {

// Names the first subject in which two readings of a level differ.
std::string firstDifference(const LevelDocument& a, const LevelDocument& b) {
    // Rows are tried from top to bottom, so a level that differs in both goals and cages is
    // reported as goals. A subject without a row here is never compared.
    const std::pair<const char*, bool> subjects[]{
        {"board", a.board == b.board},
        {"general", a.general == b.general},
        {"goals", a.goals == b.goals},
        {"boss", a.boss == b.boss},
        {"cages", a.cages == b.cages},
        {"fromTop", a.fromTop == b.fromTop},
        {"conveyors", a.conveyors == b.conveyors},
        {"creatures", a.creatures == b.creatures},
        {"pieceValues", a.pieceValues == b.pieceValues},
        {"surprises", a.surprises == b.surprises},
        {"colours", a.colours == b.colours},
        {"party", a.party == b.party},
    };
    for (const auto& [name, same] : subjects) {
        if (!same) return name;
    }
    return "";
}

// The editor drops a group of creatures from the top that brings none, with its other settings.
LevelDocument withoutIdleArrivals(LevelDocument level) {
    for (ArrivalSetup* arrivals : {&level.creatures.topSpider, &level.creatures.topBubbleFish}) {
        if (arrivals->count == 0) *arrivals = {};
    }
    return level;
}

std::vector<std::string> items(const pugi::xml_node& list) {
    std::vector<std::string> all;
    // An empty or missing list gives no items, while an empty place between commas counts as one:
    // 4,,7 gives three.
    for (const auto part : std::views::split(std::string_view(list.text().get()), ','))
        all.emplace_back(part.begin(), part.end());
    return all;
}

// The editor lists the kinds that come from the top in ascending order, as its designers tick them in a list that
// runs in that order; a document that lists them otherwise is compared with its kinds in that order.
std::string withKindsFromTopAscending(const std::string& text, const LevelDocument& level) {
    pugi::xml_document document;
    document.load_string(text.c_str(), pugi::parse_default | pugi::parse_ws_pcdata);
    const pugi::xml_node top = document.document_element().child("FromTop");
    if (!top) return text;
    const auto sortBy = [&](const char* listName, const std::vector<FromTopId>& ids) {
        const pugi::xml_node list = top.child(listName);
        std::vector<std::string> values = items(list);
        // The ids index the values below, so a list that is absent or of another length stays as
        // it is.
        if (!list || values.size() != ids.size()) return;
        // Positions are sorted instead of values, since the order comes from the ids. Ids ranking
        // 3, 1, 2 beside the values a,b,c give the positions 1, 2, 0 and the text b,c,a.
        std::vector<std::size_t> order(ids.size());
        std::iota(order.begin(), order.end(), 0);
        std::ranges::stable_sort(order, {}, [&](std::size_t i) { return ids[i]; });
        std::string sorted;
        for (const std::size_t i : order) sorted += (sorted.empty() ? "" : ",") + values[i];
        list.text().set(sorted.c_str());
    };
    std::vector<FromTopId> entries, counters;
    for (const FromTopEntry& entry : level.fromTop.entries) entries.push_back(entry.id);
    for (const FromTopCounter& counter : level.fromTop.counters) counters.push_back(counter.id);
    for (const char* list : {"No", "Counts", "Interval"}) sortBy(list, entries);
    sortBy("Counter", counters);
    std::ostringstream out;
    document.save(out);
    return out.str();
}

// The level a document gives after the editor has loaded it and saved it unchanged.
std::string roundTripFault(const std::string& text, const std::string& name) {
    // The inner parse only supplies the ids for reordering; the outer one reads the reordered
    // text. Both stand outside the try, so a LevelError from the document itself leaves this
    // function.
    const LevelDocument original =
        withoutIdleArrivals(parseLevel(withKindsFromTopAscending(text, parseLevel(text, name)), name));
    const LoadedDraft loaded = loadDraft(text);
    if (loaded.error) return "the editor cannot load it: " + *loaded.error;
    const Normalised saved = normalise(loaded.draft);
    if (saved.refusal) return "the editor refuses to save it: " + *saved.refusal;
    const std::string written = toXml(saved.written);
    try {
        const std::string differs = firstDifference(original, withoutIdleArrivals(parseLevel(written, name)));
        return differs.empty() ? "" : "the saved level differs in " + differs;
    } catch (const LevelError& error) {
        return std::string("the game cannot read the saved level: ") + error.what();
    }
}

TEST(EditorRoundTrip, EveryShippedLevelSavedUnchangedIsTheSameLevel) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(engine::contentFolder() / "packs/levels")) {
        if (entry.path().extension() == ".xml") files.push_back(entry.path());
    }
    std::ranges::sort(files);
    // Without a lower bound, an empty or half-filled folder would pass with no faults.
    ASSERT_GT(files.size(), 4335u);
    std::size_t faults = 0;
    for (const std::filesystem::path& file : files) {
        const std::string name = file.filename().string();
        const std::string fault = roundTripFault(*engine::readFile(file), name);
        if (fault.empty()) continue;
        // The count goes on past the messages: 25 faulty levels give 20 messages and a final count
        // of 25.
        if (++faults <= 20) ADD_FAILURE() << name << ": " << fault;
    }
    EXPECT_EQ(faults, 0u) << "of " << files.size() << " levels";
}

}  // namespace
}  // namespace puffmere::editor
