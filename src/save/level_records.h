// The saved progress of one level track: what the map, the result screens and the level loader need of any of the
// three.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/level_track.h"
#include "save/level_data.h"
#include "save/level_xml.h"
#include "save/saved_file.h"

namespace puffmere {

// What a thread that reads a track's file ahead of its load makes of the document: the records, and the text and the
// enciphered form that saving them writes, so that the first save after the load enciphers again only what changed.
struct RecordsReadAhead {
    std::deque<LevelData> records;
    LevelsText text;
    std::string xml;
    std::string enciphered;
    std::string key;
};
std::shared_ptr<RecordsReadAhead> readRecordsAhead(const pugi::xml_document& document, LevelAttributes attributes,
                                                   const std::string& key);

// To record a result, change the record and call Commit. A pointer to a record holds until the track is reset or wiped.
// Where a category is left out, the track's current one is meant.
class LevelRecords {
public:
    LevelRecords(const LevelRecords&) = delete;
    LevelRecords& operator=(const LevelRecords&) = delete;
    virtual ~LevelRecords() = default;

    virtual std::string currentCategory() const = 0;

    LevelData* getlevelNode(int level, std::string_view category = {});
    const LevelData* GetLevelData(int level, std::string_view category = {}) const;
    // The level's record, made if there is none. Null beyond the end of the special or the event track.
    LevelData* CreateNode(int level, int status = 1, bool doSaveXML = true, std::string_view category = {});

    // An attribute of the level's saved element, in any category unless one is given; nothing when the level has no
    // record or the format no such attribute.
    std::optional<std::string> getlevelDataField(int level, std::string_view field,
                                                 std::string_view category = {}) const;

    // Sorted by level number.
    std::vector<const LevelData*> LevelDetails(std::string_view category = {}) const;
    // 1 when there is no record.
    int highestLevel(std::string_view category = {}) const;
    // Opens level 1 if nothing is open, and sets the track's last unlocked level from the records.
    void GetLevelDetails(std::string_view category = {});

    // The file is written away from the frame, and the disk's failure learnt in a later one; false when it may not be
    // written at all. The creator build saves only the event track.
    bool Commit() const;

protected:
    LevelRecords(LevelTrack track, SavedFile file);

    SavedFile::Found readFile(ReadAhead* ahead = nullptr);
    void takeSeed();
    bool writeFile() const;

    // Takes a result from elsewhere into the special or the event track; only an improvement counts.
    void insertResult(int level, int score, int status, std::string_view category);
    void updateResult(int level, int score, int stars, int status, std::string_view category);

    // Adds a fresh record without looking for an older one.
    LevelData& append(int level, int status, std::string_view category = {});

    // Opens the level after a track's old end for a player who had won them all, once for each size of the track.
    void openLevelAfterGrowth(int oldCount);

    std::deque<LevelData> records_;

private:
    std::string orCurrent(std::string_view category) const;

    LevelTrack track_;
    SavedFile file_;
    // Kept from save to save: it can run to megabytes.
    mutable LevelsText text_;
};

}  // namespace puffmere
