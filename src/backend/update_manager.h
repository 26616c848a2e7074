// The episodes that were published after the game was installed. The cloud announces how many levels a build may play;
// each further episode's folder (its description, its 15 levels and the star table) is downloaded one episode at a
// time, and once an episode is whole the game's totals grow, its tips and review levels join, and the map builds it.
// The stored files bring them back at every launch, also offline.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/cloud_road.h"
#include "engine/core/run_state.h"

namespace pugi {
class xml_document;
}

namespace puffmere {

// The loading tip of a level in a downloaded episode.
struct TipData {
    int HintId = 0;
    int LevelNo = 0;
};

struct EpisodeDownload;

// A downloaded episode's description, "Episode-" + n + ".xml".
struct RuntimeEpisodeDetails {
    struct LoadingTip {
        int TipId = 0;
        std::vector<int> LevelDetails;
    };

    int TotalLevels = 0;
    std::string EpisodeName;
    std::vector<LoadingTip> HintDetails;
    int EpisodeNumber = 0;
    std::vector<int> ReviewLevels;

    // Nothing without the two numbers. Entries of a list that are no numbers are passed over.
    static std::optional<RuntimeEpisodeDetails> from(const pugi::xml_document& document);
};

// Asks the cloud how many levels this build may play, once the player is in the last episode of the map; one ask runs
// at a time. Over the proxy (level_sync.h) the row is read by a query on its two keys.
void CheckForUnlockedLevelAndEpsiodeSync(CloudRoad road = gameRoad());

class UpdateManager {
public:
    static UpdateManager& Instance() {
        static engine::PerRun<UpdateManager> instance;
        return *instance;
    }

    // Episodes are requested at most this often in a run.
    static constexpr int requestsPerEpisode = 3;

    std::vector<RuntimeEpisodeDetails> EpisodeDetails;
    // Level to loading tip, for the downloaded levels; the first entry of a level counts.
    std::vector<TipData> LevelHintDetails;
    // A download of episode files is out.
    bool downloadingXML = false;
    // A newer announcement came while a download ran.
    bool callAfterDownloadDone = false;

    // Follows the downloads and rebuilds the episodes of earlier runs from their stored files.
    void start();

    // Whether one of the episodes asks for a rating after that level.
    bool isReviewLevel(int level) const;

    // The answer of the cloud: the total of levels that this build may play.
    void CheckForNewEpisode(int NewLevels);
    void CheckForRuntimeEpisodes();
    // The announced total that this build keeps, never lowered.
    int announcedLevels() const;

private:
    void StartNewEpisodeDownload(int LastAvailableEpisode);
    bool ParseXMLDataToList(const pugi::xml_document& document, int EpisodeNumber);
    bool CheckForAllAvailableXML(int EpisodeNumber, int TotalLevelsInEpisode);
    void AddHintData(const std::vector<RuntimeEpisodeDetails::LoadingTip>& tips);
    void UpdateEpisodeLastLevelDetails(int EpisodeNumberToCheck);
    void OnXmlDownloadComplete(const EpisodeDownload& download);
    void CheckAndCallDataParse(int episode);
    void requestEpisode(int episode);
    bool hasEpisode(int episode) const;

    bool started_ = false;
    std::map<int, int> requests_;
};

}  // namespace puffmere
