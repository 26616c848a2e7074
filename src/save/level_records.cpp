/*
 * Keeps one track's level records in memory and writes them back as a whole through the saved
 * file. A load fills the deque either from a parsed document or from what a read-ahead thread has
 * already made of it. Lookups hand out pointers into the deque, callers change records in place,
 * and Commit turns the records into text and passes that to the file. Results merged from
 * elsewhere change only the records here, so their caller has to save afterwards.
 */
#include "save/level_records.h"

#include <algorithm>
#include <pugixml.hpp>
#include <utility>

#include "core/data_encryptor.h"
#include "core/game_editor.h"
#include "save/level_xml.h"

namespace puffmere {

std::shared_ptr<RecordsReadAhead> readRecordsAhead(const pugi::xml_document& document, LevelAttributes attributes,
                                                   const std::string& key) {
    auto read = std::make_shared<RecordsReadAhead>();
    read->records = readLevels(document);
    // The text object keeps its own string and returns a reference to it, so this is a copy. The
    // load can then hand one to the file and keep the other for comparing at the next save.
    read->xml = read->text.of(read->records, attributes);
    read->enciphered = DataEncryptor::Encrypt(read->xml, key);
    read->key = key;
    return read;
}

LevelRecords::LevelRecords(LevelTrack track, SavedFile file) : track_(track), file_(std::move(file)) {}

std::string LevelRecords::orCurrent(std::string_view category) const {
    return category.empty() ? currentCategory() : std::string(category);
}

// Shares the const search. Casting the const away is sound because this method is not const, so
// the records are not const either.
LevelData* LevelRecords::getlevelNode(int level, std::string_view category) {
    return const_cast<LevelData*>(std::as_const(*this).GetLevelData(level, category));
}

// Level 7 is tried at index 6 first, and its number and category are checked there, since records
// of several categories can share the deque. Level 0 or a negative level becomes a huge index,
// fails the bound and goes on to the full search.
const LevelData* LevelRecords::GetLevelData(int level, std::string_view category) const {
    const std::string wanted = orCurrent(category);
    const auto isWanted = [&](const LevelData& record) { return record.LevelNo == level && record.Category == wanted; };
    // Levels are mostly stored in their order, which spares a veteran's map a search for every button.
    if (const auto usual = static_cast<size_t>(level) - 1; usual < records_.size() && isWanted(records_[usual]))
        return &records_[usual];
    const auto found = std::ranges::find_if(records_, isWanted);
    return found == records_.end() ? nullptr : &*found;
}

std::optional<std::string> LevelRecords::getlevelDataField(int level, std::string_view field,
                                                           std::string_view category) const {
    // With no category given, the first record of that number in stored order answers, whatever
    // its category; GetLevelData would look in the current one.
    const auto record = std::ranges::find_if(records_, [&](const LevelData& candidate) {
        return candidate.LevelNo == level && (category.empty() || candidate.Category == category);
    });
    return record == records_.end() ? std::nullopt : attributeText(*record, field);
}

// A record that exists comes back unchanged: the status applies only to a new one, and nothing is
// saved for an old one.
LevelData* LevelRecords::CreateNode(int level, int status, bool doSaveXML, std::string_view category) {
    if (LevelData* record = getlevelNode(level, category)) return record;
    // The normal track runs on into episodes that are yet to be downloaded.
    if (level < 1 || (track_ != LevelTrack::Normal && level > levelCount(track_))) return nullptr;

    LevelData& record = append(level, status, category);
    if (doSaveXML) Commit();
    return &record;
}

LevelData& LevelRecords::append(int level, int status, std::string_view category) {
    // Growing a deque at its end leaves references to its other elements valid. Callers hold
    // pointers to records across such calls, which a vector would break.
    LevelData& record = records_.emplace_back();
    record.LevelNo = level;
    record.Status = status;
    record.Category = orCurrent(category);
    if (track_ == LevelTrack::Normal) {
        record.LevelType = "Regular";
        record.RemainingObjectives = "0";
    }
    return record;
}

std::vector<const LevelData*> LevelRecords::LevelDetails(std::string_view category) const {
    const std::string wanted = orCurrent(category);
    std::vector<const LevelData*> list;
    for (const LevelData& record : records_) {
        if (record.Category == wanted) list.push_back(&record);
    }
    // Records with the same number keep their stored order. highestLevel depends on the sort, as
    // it takes the last entry.
    std::ranges::stable_sort(list, {}, &LevelData::LevelNo);
    return list;
}

int LevelRecords::highestLevel(std::string_view category) const {
    const auto list = LevelDetails(category);
    return list.empty() ? 1 : list.back()->LevelNo;
}

void LevelRecords::GetLevelDetails(std::string_view category) {
    // A level creator opens any level at will.
    if (track_ == LevelTrack::Normal && GameEditor::withCreator) return;
    if (LevelDetails(category).empty()) CreateNode(1, 1, true, category);
    // With records up to level 120 and a track of 100 levels this gives 100. The outer max keeps
    // the result at 1 or more even for a track without levels.
    lastUnlockedLevel(track_) = std::max(1, std::min(highestLevel(category), levelCount(track_)));
}

bool LevelRecords::Commit() const { return (GameEditor::withCreator && track_ != LevelTrack::Event) || writeFile(); }

SavedFile::Found LevelRecords::readFile(ReadAhead* ahead) {
    SavedFile::Contents contents = file_.load(ahead);
    // This form of any_cast yields null when the digest is empty or of another type, and the
    // document is then parsed here instead.
    if (auto* read = std::any_cast<std::shared_ptr<RecordsReadAhead>>(&contents.digest)) {
        // Everything is moved out of the shared result, so it serves one load only.
        RecordsReadAhead& made = **read;
        records_ = std::move(made.records);
        text_ = std::move(made.text);
        file_.keepSaved(std::move(made.xml), std::move(made.enciphered), std::move(made.key));
    } else {
        records_ = readLevels(*contents.document);
    }
    return contents.found;
}

void LevelRecords::takeSeed() { records_ = readLevels(*file_.seed()); }

bool LevelRecords::writeFile() const {
    const auto attributes =
        track_ == LevelTrack::Normal ? LevelAttributes::WithStatistics : LevelAttributes::ProgressOnly;
    return file_.save(text_.of(records_, attributes));
}

// The status is taken even when the score is no better than the stored one.
void LevelRecords::insertResult(int level, int score, int status, std::string_view category) {
    LevelData* record = getlevelNode(level, category);
    // A new record starts at one star; an old one keeps its own.
    const bool created = !record;
    if (created) record = &append(level, status, category);
    record->keepBest(score, created ? 1 : 0);
    record->Status = status;
}

void LevelRecords::updateResult(int level, int score, int stars, int status, std::string_view category) {
    LevelData* record = getlevelNode(level, category);
    // Unlike insertResult, this makes no record: an unknown level or a score below 1 changes
    // nothing.
    if (!record || score < 1) return;
    record->keepBest(score, stars);
    record->Status = status;
}

void LevelRecords::openLevelAfterGrowth(int oldCount) {
    // If a track grows from 100 to 120 levels, a player whose last unlocked level is 100 and who
    // has a score there gets level 101. The last unlocked level is then 101, so a second call with
    // 100 does nothing.
    const LevelData* last = GetLevelData(oldCount);
    if (lastUnlockedLevel(track_) != oldCount || oldCount >= levelCount(track_) || !last || last->LevelScore < 1)
        return;
    CreateNode(oldCount + 1);
    lastUnlockedLevel(track_) = oldCount + 1;
}

}  // namespace puffmere
