/*
 * Adds episodes to the game while it runs. The cloud's row for this app version announces a total
 * of levels, which is stored; the manager then walks from the last available episode up to that
 * total. A description already on the device is parsed, and one that is lacking is downloaded; the
 * finished download comes back through OnXmlDownloadComplete, which parses it and resumes the
 * walk. downloadingXML lets one download be out at a time, and requests_ limits the tries for each
 * episode in a run.
 */
#include "backend/update_manager.h"

#include <pugixml.hpp>

#include "backend/cloud_player.h"
#include "backend/cloud_records.h"
#include "backend/content_downloads.h"
#include "core/constants.h"
#include "core/data_encryptor.h"
#include "core/game_controller.h"
#include "core/level_track.h"
#include "core/market.h"
#include "core/messages.h"
#include "core/profile.h"
#include "core/screen_roles.h"
#include "core/xml_parser.h"
#include "engine/core/version.h"
#include "prelude/parse.h"
#include "save/game_data_manager.h"
#include "save/ip_address_manager.h"

namespace puffmere {
namespace {

constexpr int levelsInEpisode = Constants::TotalLevelsInEpisode;

// How the ask for the announced total stands: none, out, or answered.
enum class EpisodeCheck { Idle, Waiting, GotResponse };
struct RuntimeEpisodeCheck {
    EpisodeCheck status = EpisodeCheck::Idle;
    bool checked = false;
};
PerRun<RuntimeEpisodeCheck> episodeCheck;

// The version is part of the key, so a total announced to one version is not read by another.
IntPref announcedForVersion() { return IntPref{"LevelUpdateForVersion_" + std::string(engine::appVersion())}; }

IntPref episodeDownloaded(int episode) { return IntPref{fmt::format("RuntimeEpisode_{}_xmlDownloaded", episode)}; }

std::string levelFileName(int level) { return fmt::format("Level-{}.xml", level); }

// Entries that are not numbers are left out: "5,x,12" gives 5 and 12.
std::vector<int> numbersOf(std::string_view list) {
    std::vector<int> numbers;
    for (const std::string& entry : split(list, ','))
        if (const auto number = parseInt(trim(entry))) numbers.push_back(*number);
    return numbers;
}

// The file is looked up under the encrypted form of its name. Callers must test the result before
// using it, as it is empty when no description could be read.
XmlDocument storedDescription(int episode) {
    return XMLParser::ParseXML(DataEncryptor::GetEncryptedString(fmt::format("Episode-{}.xml", episode)),
                               FileLocation::PersistantResource, true, true);
}

// The caller has already set Waiting, which blocks further asks, so each way out of this routine
// has to leave another status.
Routine askForEpisodeTotal(CloudRoad road) {
    if (!co_await roadReady(road, {.id = false})) {
        episodeCheck->status = EpisodeCheck::Idle;
        co_return;
    }
    GetItemResult answer = co_await road.tables().getItem(
        {.table = std::string(EpisodeUpdateData::table),
         .key = {{"AppVersion", std::string(engine::appVersion())}, {"Platform", market().CurrentMarketPlace}}});
    episodeCheck->checked = true;
    episodeCheck->status = EpisodeCheck::GotResponse;
    if (!answer.ok()) {
        episodeCheck->status = EpisodeCheck::Idle;
        DebugLogs("GetEpisodeUpdateDataHelper Exception: ", answer.error.message);
        co_return;
    }
    // No row for this version and platform means that nothing is announced; the status stays
    // GotResponse.
    if (!answer.item) co_return;
    const auto row = decodeRecord<EpisodeUpdateData>(*answer.item, cloud_fields::episodeUpdate);
    UpdateManager::Instance().CheckForNewEpisode(row.TotalLevels);
}

}  // namespace

// The total of levels and the episode number are required, and without either there is no result.
// Other elements may be missing: pugixml gives empty text for an absent node, which becomes an
// empty name or list.
std::optional<RuntimeEpisodeDetails> RuntimeEpisodeDetails::from(const pugi::xml_document& document) {
    const pugi::xml_node root = document.document_element();
    const auto value = [&](const char* element) { return root.child(element).attribute("value").value(); };
    const auto levels = parseInt(value("TotalLevels")), number = parseInt(value("EpisodeNumber"));
    if (!levels || !number) return std::nullopt;

    RuntimeEpisodeDetails episode{.TotalLevels = *levels,
                                  .EpisodeName = value("EpisodeName"),
                                  .EpisodeNumber = *number,
                                  .ReviewLevels = numbersOf(value("ReviewLevels"))};
    for (const pugi::xml_node tip : root.child("LoadingTip").children("Tip"))
        if (const auto id = parseInt(tip.attribute("id").value()))
            episode.HintDetails.push_back({*id, numbersOf(tip.attribute("levels").value())});
    return episode;
}

void CheckForUnlockedLevelAndEpsiodeSync(CloudRoad road) {
    // On the game's own road the kind of user must be known first. The check is called again once
    // it is, and the test in the reply keeps an undefined answer from looping.
    if (!road.proxy && IpAddressManager::Instance().gameUserType == GameUser::NotDefined) {
        return IpAddressManager::Instance().CheckForLocalUser([road](GameUser type) {
            if (type != GameUser::NotDefined) CheckForUnlockedLevelAndEpsiodeSync(road);
        });
    }
    // With episodes of 20 levels and 100 levels in all, this holds from level 81 on, so the cloud
    // is asked when the player reaches the last episode.
    const bool inLastEpisode = profile().LastUnlockedLevel > levelWorld().TOTAL_LEVELS - levelsInEpisode;
    if (!inLastEpisode || episodeCheck->status == EpisodeCheck::Waiting) return;
    episodeCheck->status = EpisodeCheck::Waiting;
    controller().start(askForEpisodeTotal(road));
}

void UpdateManager::start() {
    // A second call does nothing, so the listener is registered once and a download is not handled
    // twice.
    if (std::exchange(started_, true)) return;
    controller().listen(OnEpisodeXMLDownloaded,
                        [this](const EpisodeDownload& download) { OnXmlDownloadComplete(download); });
    // A total stored by an earlier run is taken up at once, without asking the cloud.
    if (announcedLevels() > levelWorld().TOTAL_LEVELS) CheckForRuntimeEpisodes();
}

bool UpdateManager::isReviewLevel(int level) const {
    return std::ranges::any_of(EpisodeDetails, [level](const RuntimeEpisodeDetails& episode) {
        return std::ranges::find(episode.ReviewLevels, level) != episode.ReviewLevels.end();
    });
}

int UpdateManager::announcedLevels() const { return announcedForVersion().get(); }

void UpdateManager::CheckForNewEpisode(int NewLevels) {
    if (NewLevels < 1) return;
    // The stored total only grows; a smaller announcement leaves it as it is.
    if (announcedLevels() < NewLevels) announcedForVersion().set(NewLevels);
    if (!downloadingXML) return CheckForRuntimeEpisodes();
    // A download is out, so the walk is put off. CheckAndCallDataParse takes this flag when it
    // meets an episode that is already listed.
    callAfterDownloadDone = true;
}

void UpdateManager::CheckForRuntimeEpisodes() {
    if (announcedLevels() == 0) return;
    StartNewEpisodeDownload(levelWorld().TotalEpisodes);
}

// The walk goes as far as the announced total reaches in whole episodes, and asks for one episode at most. An episode
// whose description is stored asks only for the level files it still lacks.
void UpdateManager::StartNewEpisodeDownload(int LastAvailableEpisode) {
    // With episodes of 20 levels, an announced total of 115 and 4 episodes available, episode 5
    // ends at 100 and is walked; episode 6 would end at 120 and is not.
    for (int episode = LastAvailableEpisode + 1; episode * levelsInEpisode <= announcedLevels(); ++episode) {
        if (hasEpisode(episode)) continue;
        const XmlDocument description = storedDescription(episode);
        if (!description) return requestEpisode(episode);
        // Stops at an episode that is not complete, so that a later one is not added ahead of it.
        if (!ParseXMLDataToList(*description, episode)) return;
    }
}

void UpdateManager::requestEpisode(int episode) {
    if (downloadingXML || IpAddressManager::Instance().gameUserType == GameUser::NotDefined || !cloudSync().AWSSync)
        return;
    // Counted after the checks above, so a request that could not be sent uses up no try.
    if (++requests_[episode] > requestsPerEpisode) return;
    // Set before the call, so that an answer arriving within it would still find the flag up and
    // clear it.
    downloadingXML = true;
    GetEpisodesTotalXML(episode);
}

bool UpdateManager::hasEpisode(int episode) const {
    return std::ranges::find(EpisodeDetails, episode, &RuntimeEpisodeDetails::EpisodeNumber) != EpisodeDetails.end();
}

void UpdateManager::OnXmlDownloadComplete(const EpisodeDownload& download) {
    // Cleared before the early return, or a failed download would block the later ones.
    downloadingXML = false;
    // An incomplete download is asked for again by the next check or launch, a few times in a run.
    if (!download.complete || download.episode == 0) return;
    // Stays 0 until ParseXMLDataToList has found all the level files and sets it to 1.
    episodeDownloaded(download.episode).set(0);
    CheckAndCallDataParse(download.episode);
}

void UpdateManager::CheckAndCallDataParse(int episode) {
    if (hasEpisode(episode)) {
        if (std::exchange(callAfterDownloadDone, false)) CheckForRuntimeEpisodes();
        return;
    }
    const XmlDocument description = storedDescription(episode);
    if (!description) return requestEpisode(episode);
    if (ParseXMLDataToList(*description, episode)) StartNewEpisodeDownload(episode);
}

// Returns true once the episode is listed and the totals include it. False means an unusable
// description or missing level files, and in the second case the check may already have started
// their download.
bool UpdateManager::ParseXMLDataToList(const pugi::xml_document& document, int EpisodeNumber) {
    std::optional<RuntimeEpisodeDetails> episode = RuntimeEpisodeDetails::from(document);
    if (!episode || !CheckForAllAvailableXML(EpisodeNumber, levelsInEpisode)) return false;

    AddHintData(episode->HintDetails);
    // The entry is found by the number inside the document, while the files and totals go by the
    // argument, so the two must agree.
    const auto known = std::ranges::find(EpisodeDetails, episode->EpisodeNumber, &RuntimeEpisodeDetails::EpisodeNumber);
    if (known != EpisodeDetails.end())
        *known = std::move(*episode);
    else
        EpisodeDetails.push_back(std::move(*episode));
    episodeDownloaded(EpisodeNumber).set(1);
    UpdateEpisodeLastLevelDetails(EpisodeNumber);
    // The totals are already raised at this point. With no map open, or in the special mode,
    // nothing is shown.
    if (controller().map && !levelWorld().IsSpecialModeEnabled) controller().map->showRuntimeEpisodes();
    return true;
}

bool UpdateManager::CheckForAllAvailableXML(int EpisodeNumber, int TotalLevelsInEpisode) {
    std::vector<std::string> missing;
    // For episode 6 with 20 levels the last is 120 and the first 120 - 20 + 1 = 101.
    const int last = EpisodeNumber * TotalLevelsInEpisode;
    for (int level = last - TotalLevelsInEpisode + 1; level <= last; ++level)
        if (!episodeFileExists(levelFileName(level))) missing.push_back(levelFileName(level));
    if (missing.empty()) return true;
    // The increment stands last in the condition, so being offline or having a download out costs
    // no try. The limit is shared with requestEpisode.
    if (isInternetAvailable() && !downloadingXML && ++requests_[EpisodeNumber] <= requestsPerEpisode) {
        downloadingXML = true;
        DownloadEpisodeXML(std::string(contentBuckets().runtimeEpisodes) + "/" + episodeFolder(EpisodeNumber),
                           std::move(missing), EpisodeNumber);
    }
    // Also false when a download has just started: the episode is looked at again when
    // OnXmlDownloadComplete hears of it.
    return false;
}

// Flattens the tips into pairs: tip 7 for levels 3 and 9 becomes {7, 3} and {7, 9}.
void UpdateManager::AddHintData(const std::vector<RuntimeEpisodeDetails::LoadingTip>& tips) {
    for (const RuntimeEpisodeDetails::LoadingTip& tip : tips)
        for (const int level : tip.LevelDetails) LevelHintDetails.push_back({tip.TipId, level});
}

void UpdateManager::UpdateEpisodeLastLevelDetails(int EpisodeNumberToCheck) {
    LevelWorld& totals = levelWorld();
    // The totals are set from the number, not added to. With 50 episodes in the game, episode 52
    // gives 2 runtime episodes and 52 in all. Episodes must therefore come in rising order, as a
    // lower number would bring the totals down.
    totals.RuntimeEpisodes = EpisodeNumberToCheck - Constants::InGameEpisodes;
    totals.TotalEpisodes = totals.RuntimeEpisodes + Constants::InGameEpisodes;
    totals.TOTAL_LEVELS = totals.TotalEpisodes * levelsInEpisode;
    // The star file is optional; without it the stars stay as they were.
    if (const XmlDocument stars = XMLParser::ParseXML(DataEncryptor::GetEncryptedString("RunTimeStarDetails.xml"),
                                                      FileLocation::PersistantResource, true, true))
        gameData().stars.setDownloaded(*stars);
    gameData().levels.UpdateLevelIfCompelteAll();
    gameData().levels.GetLevelDetails();
}

}  // namespace puffmere
