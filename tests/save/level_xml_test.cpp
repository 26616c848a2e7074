// The progress files' text is kept from save to save, and only the records that changed are written again.
#include "save/level_xml.h"

#include <pugixml.hpp>

namespace puffmere {
namespace {

// Levels are numbered from 1, so the record at index i is level i + 1 with a score of (i + 1) *
// 100; the fields not named here keep their defaults.
std::deque<LevelData> recordsOf(int count) {
    std::deque<LevelData> records;
    for (int level = 1; level <= count; ++level)
        records.push_back({.LevelNo = level, .LevelScore = level * 100, .LevelStar = 3, .Status = 1});
    return records;
}

TEST(LevelsText, IsAlwaysWhatAFreshWritingOfTheRecordsGives) {
    using Change = void (*)(std::deque<LevelData>&);
    // The changes run in this order on one deque, so each is made to what the ones before it left:
    // 30 records grow to 31 and 32, shrink to 30, are cleared and then become 5. The edits by
    // index, up to records[20], have to come before the clearing.
    const std::pair<const char*, Change> changes[] = {
        {"nothing", [](std::deque<LevelData>&) {}},
        {"the last record's score", [](std::deque<LevelData>& records) { records.back().LevelScore += 5; }},
        {"a record added", [](std::deque<LevelData>& records) { records.push_back({.LevelNo = 31, .Status = 1}); }},
        {"the first record's retries", [](std::deque<LevelData>& records) { ++records.front().LevelRetry; }},
        {"a text that needs escaping",
         [](std::deque<LevelData>& records) { records[12].RemainingObjectives = "<a & \"b\">"; }},
        {"a record in the middle", [](std::deque<LevelData>& records) { records[9].FreeCoins += 15; }},
        {"two records apart",
         [](std::deque<LevelData>& records) {
             records[2].LevelScore = 7;
             records[20].LevelStar = 1;
         }},
        {"a record put into the middle",
         [](std::deque<LevelData>& records) { records.insert(records.begin() + 4, {.LevelNo = 40, .Status = 1}); }},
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
            // A LevelsText that has written nothing yet has no earlier text to reuse, so its
            // answer is the measure for the kept one, which has been through all the changes so
            // far.
            EXPECT_EQ(kept.of(records, attributes), LevelsText().of(records, attributes)) << change;
        }
    }
    // The same text, first written with the other attributes.
    LevelsText kept;
    const std::deque<LevelData> records = recordsOf(3);
    // Text kept from one set of attributes must not be reused for the other, even though the
    // records are the same.
    std::ignore = kept.of(records, LevelAttributes::ProgressOnly);
    EXPECT_EQ(kept.of(records, LevelAttributes::WithStatistics),
              LevelsText().of(records, LevelAttributes::WithStatistics));
}

// A veteran's first login counts its coins on the session's level, the first one at the title: only that record's
// text is made again, not the megabytes after it.
TEST(LevelsText, WritesAnewOnlyTheRecordsThatChanged) {
    LevelsText kept;
    std::deque<LevelData> records = recordsOf(4335);
    std::ignore = kept.of(records, LevelAttributes::WithStatistics);
    EXPECT_EQ(kept.rewritten(), 4335u);
    records.front().FreeCoins += 15;
    std::ignore = kept.of(records, LevelAttributes::WithStatistics);
    // rewritten() tells of the last call alone: 4335 at first, then 1 and not 4336.
    EXPECT_EQ(kept.rewritten(), 1u);
    // Indexes 2000 to 2002 are three records, of which 2001 stays as it was.
    records[2000].LevelScore += 1;
    records[2002].LevelScore += 1;
    std::ignore = kept.of(records, LevelAttributes::WithStatistics);
    EXPECT_EQ(kept.rewritten(), 3u) << "those between two changes too";
    std::ignore = kept.of(records, LevelAttributes::WithStatistics);
    EXPECT_EQ(kept.rewritten(), 0u);
}

TEST(LevelsText, ReadsBackAsTheRecordsItWasWrittenFrom) {
    LevelsText kept;
    std::deque<LevelData> records = recordsOf(4);
    std::ignore = kept.of(records, LevelAttributes::WithStatistics);
    // Changed after the first writing, so the text parsed below joins the kept records 0 and 1
    // with the newly written 2 and 3. The category carries quotes and angle brackets, which have
    // to survive both writing and parsing.
    records[2].LevelScore = 77;
    records[3].Category = "a \"quoted\" <theme>";
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(kept.of(records, LevelAttributes::WithStatistics).c_str()));
    EXPECT_EQ(readLevels(document), records);
}

}  // namespace
}  // namespace puffmere
