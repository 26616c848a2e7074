// Level files out of the cloud's storage: the folders of runtime episodes, levels changed after release, and the
// special levels that the backend gives single players. Each file is stored enciphered under its enciphered name and
// replaces an older copy whole; one that fails to arrive, is larger or deeper than a document of its kind, or, for a
// level, is refused by the level reader, is not stored, so that the copy before it stays in use and it is asked for
// again.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"

namespace pugi {
class xml_document;
}

namespace puffmere {

enum class GameUser;

// The buckets of one kind of player: a Local player's are the test twins.
struct ContentBuckets {
    std::string_view runtimeEpisodes;
    std::string_view changedLevels;
    std::string_view payingLevels;
};
const ContentBuckets& contentBuckets(GameUser type);
// The current player's.
const ContentBuckets& contentBuckets();

// One download of an episode's files has ended: every file asked for arrived and was stored, or not.
struct EpisodeDownload {
    // The bucket and the folder, "pf-runtime-episodes/pf-episode-290-xmls", and the file stored last.
    std::string path;
    std::string name;
    int episode = 0;
    bool complete = false;
};
inline engine::Event<const EpisodeDownload&> OnEpisodeXMLDownloaded;

// The folder of an episode, "pf-episode-" + n + "-xmls".
std::string episodeFolder(int episode);

// Lists the episode's folder (all pages) and fetches every file in it at once. Nothing without a player type or
// with the sync switched off. The download ends, complete or not, once every file has answered.
void GetEpisodesTotalXML(int episode);
// Fetches these files of the folder at `path` (bucket, '/', folder) as one download.
void DownloadEpisodeXML(std::string path, std::vector<std::string> names, int episode);

// Whether the episode folder holds this file (its plain name, with ".xml") and it reads as XML; a level file must also
// be one that the level reader plays.
bool episodeFileExists(std::string_view name);
// Stores a document in the episode folder, or at the top of the data folder, under the enciphered plain name.
bool SaveXMLToDataPathForEpisode(std::string_view name, const pugi::xml_document& document);
bool SaveXMLToDataPath(std::string_view name, const pugi::xml_document& document);

// Fetches the changed level files of versions newer than the last one handled, for levels not yet passed: every
// page of the listing, the highest version of a file where several hold it. The version handled moves on once every
// such file is stored or passed over.
void CheckIfDirectoryExists();
// The level of a changed or special file name ("Level-95_1.xml" and "95_1" are 95), 0 when there is none.
int levelOfFileName(std::string_view name);

// Fetches the special level file of one entry, unless its level is passed.
void DownloadPayingUserLevelXML(std::string entry);

}  // namespace puffmere
