// The progress files' text is kept from save to save and written again from the first record that changed.
#include "save/level_xml.h"

#include <pugixml.hpp>

namespace puffmere {
namespace {

std::deque<LevelData> recordsOf(int count) {
    std::deque<LevelData> records;
    for (int level = 1; level <= count; ++level)
        records.push_back({.LevelNo = level, .LevelScore = level * 100, .LevelStar = 3, .Status = 1});
    return records;
}

TEST(LevelsText, IsAlwaysWhatAFreshWritingOfTheRecordsGives) {
    using Change = void (*)(std::deque<LevelData>&);
    const std::pair<const char*, Change> changes[] = {
        {"nothing", [](std::deque<LevelData>&) {}},
        {"the last record's score", [](std::deque<LevelData>& records) { records.back().LevelScore += 5; }},
        {"a record added", [](std::deque<LevelData>& records) { records.push_back({.LevelNo = 31, .Status = 1}); }},
        {"the first record's retries", [](std::deque<LevelData>& records) { ++records.front().LevelRetry; }},
        {"a text that needs escaping",
         [](std::deque<LevelData>& records) { records[12].RemainingObjectives = "<a & \"b\">"; }},
        {"a record taken out of the middle",
         [](std::deque<LevelData>& records) { records.erase(records.begin() + 7); }},
        {"the last record taken away", [](std::deque<LevelData>& records) { records.pop_back(); }},
        {"every record taken away", [](std::deque<LevelData>& records) { records.clear(); }},
        {"records again", [](std::deque<LevelData>& records) { records = recordsOf(5); }},
    };
    for (const LevelAttributes attributes : {LevelAttributes::WithStatistics, LevelAttributes::ProgressOnly}) {
        LevelsText kept;
        std::deque<LevelData> records = recordsOf(30);
        for (const auto& [change, made] : changes) {
            made(records);
            EXPECT_EQ(kept.of(records, attributes), LevelsText().of(records, attributes)) << change;
        }
    }
    // The same text, first written with the other attributes.
    LevelsText kept;
    const std::deque<LevelData> records = recordsOf(3);
    std::ignore = kept.of(records, LevelAttributes::ProgressOnly);
    EXPECT_EQ(kept.of(records, LevelAttributes::WithStatistics),
              LevelsText().of(records, LevelAttributes::WithStatistics));
}

TEST(LevelsText, ReadsBackAsTheRecordsItWasWrittenFrom) {
    LevelsText kept;
    std::deque<LevelData> records = recordsOf(4);
    std::ignore = kept.of(records, LevelAttributes::WithStatistics);
    records[2].LevelScore = 77;
    records[3].Category = "a \"quoted\" <theme>";
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(kept.of(records, LevelAttributes::WithStatistics).c_str()));
    EXPECT_EQ(readLevels(document), records);
}

}  // namespace
}  // namespace puffmere
