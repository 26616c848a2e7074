/*
 * Keeps an encrypted list of videos on disk and fetches the missing files one after another. At
 * the start the stored list is used, or requested if it can't be read; a higher version from the
 * server drops it and requests a new one after a delay. Either way takeList installs the list and
 * starts the chain DownloadVideoFromS3, downloadVideo and back. The counter listsReplaced_ ties
 * the callbacks together: each remembers its value and gives up if it has changed, because the
 * indices it holds belong to the old list.
 */
#include "services/promotions/house_videos.h"

#include "core/data_encryptor.h"
#include "engine/core/paths.h"
#include "engine/storage/preferences.h"
#include "engine/storage/safe_file.h"
#include "prelude/parse.h"
#include "services/aws_rest.h"

namespace puffmere {
namespace {

// SetValueFromAWS looks for these keys inside the server's key, so renaming one loses the stored
// value and also changes which constant it answers to.
const IntPref storedVersion{"currentVersionForVideoWSA"};
const IntPref currentVersionVideoCount{"currentVersionVideoCountForVideoWSA"};
const IntPref sessionWiseVideoDownloadLimit{"sessionWiseVideoDownloadLimitForVideoWSA", 5};
const IntPref sessionWiseShowVideoLimit{"sessionWiseShowVideoLimitForVideoWSA", 2};

constexpr std::string_view bucketAndFolder = "windowsvideoads/video";
constexpr std::string_view listFile = "VideoWSA.csv";
constexpr float newListDelay = 2;

std::string withoutBlanks(std::string_view field) {
    std::string text(trim(field));
    std::erase(text, ' ');
    return text;
}

bool isPlainFileName(std::string_view name) {
    // These names become part of a path, and joining an absolute path to a folder discards the
    // folder. So "trailer1" passes, but "a/b" and "../b" do not. The parameter is unsigned because
    // bytes of UTF-8 letters could be negative as plain char and would then count as control
    // characters.
    const auto isForbidden = [](unsigned char c) { return c == '/' || c == '\\' || c == ':' || c < ' '; };
    return !name.empty() && std::ranges::none_of(name, isForbidden) && name.find("..") == std::string_view::npos;
}

std::filesystem::path pathOf(std::string_view file) { return StaticVideoAdsController::storeVideoPath() / file; }

bool isStored(std::string_view file) { return engine::fileExists(pathOf(file)); }

}  // namespace

REGISTER_COMPONENT(StaticVideoAdsController);

std::vector<VideoDetailsForWSA> parseVideoList(std::string_view text) {
    std::vector<VideoDetailsForWSA> videos;
    const std::vector<std::string> lines = split(text, '\n');
    // Skips the header, so split must return at least one line.
    for (const std::string& line : std::span(lines).subspan(1)) {
        const std::vector<std::string> fields = split(line, ',');
        const std::optional<int> id = parseInt(withoutBlanks(fields.front()));
        if (!id || fields.size() < 5) continue;
        const VideoDetailsForWSA video{*id, std::string(trim(fields[1])), withoutBlanks(fields[2]),
                                       withoutBlanks(fields[3]), withoutBlanks(fields[4])};
        if (isPlainFileName(video.gameVideoName) && isPlainFileName(video.gameImageName)) videos.push_back(video);
    }
    return videos;
}

std::filesystem::path StaticVideoAdsController::storeVideoPath() { return dataFolder() / "VideoAdsWSA"; }

void StaticVideoAdsController::onCreate() {
    Instance = this;
    // Both start from the stored version, so in takeVersion only a higher number counts as news.
    currentVersion = lastStoreVideoVersion = storedVersion.get();
}

void StaticVideoAdsController::onStart() {
    // Version 0 means that no version has been stored yet. If the flag is set, takeVersion has
    // already arranged a download, and the old list must not be taken in its place.
    if (currentVersion == 0 || isGetValueFromConstant) return;
    const std::optional<std::string> stored = readFile(pathOf(listFile));
    if (const std::optional<std::string> list = stored ? DataEncryptor::Decrypt(*stored) : std::nullopt)
        takeList(*list);
    else
        callDownloadVideoFileFromS3();
}

void StaticVideoAdsController::SetValueFromAWS(std::string_view key, std::string_view value) {
    const auto names = [&](const IntPref& pref) { return key.find(pref.key()) != std::string_view::npos; };
    if (names(storedVersion)) takeVersion(value);
    for (const IntPref* limit : {&sessionWiseVideoDownloadLimit, &sessionWiseShowVideoLimit})
        if (names(*limit)) limit->set(TryParseInt(value, limit->get()));
}

void StaticVideoAdsController::takeVersion(std::string_view value) {
    const std::vector<std::string> versionAndCount = split(value, ',');
    if (isGetValueFromConstant || versionAndCount.size() < 2) return;
    // A value of "7,12" means version 7 with 12 videos. The version is stored before its list
    // arrives: if the run ends in between, the next start finds version 7 but no list file, and
    // requests it.
    currentVersion = TryParseInt(versionAndCount[0], 1);
    storedVersion.set(currentVersion);
    currentVersionVideoCount.set(TryParseInt(versionAndCount[1]));
    if (currentVersion <= lastStoreVideoVersion) return;

    // Videos and icons stay, since the new list may name them again. The list goes after any save of it on its way.
    std::ignore = removeFile(pathOf(listFile));
    lstVideoDetails.clear();
    // Makes a list request or file download still under way drop its answer, which belongs to the
    // old version.
    ++listsReplaced_;
    isGetValueFromConstant = true;
    after(newListDelay, [this] { callDownloadVideoFileFromS3(); });
}

void StaticVideoAdsController::callDownloadVideoFileFromS3() {
    AwsRest::GetS3Object(bucketAndFolder, listFile,
                         [self = Ref(this), asked = listsReplaced_](std::optional<std::string> list) {
                             if (!self || self->listsReplaced_ != asked) return;
                             // Cleared on failure too. As lastStoreVideoVersion moves only in
                             // takeList, the same version sent again then starts another attempt.
                             self->isGetValueFromConstant = false;
                             if (!list) return;
                             // A list that could not be stored still serves this run.
                             std::ignore = replaceFile(pathOf(listFile), DataEncryptor::Encrypt(*list));
                             self->takeList(*list);
                         });
}

void StaticVideoAdsController::takeList(std::string_view text) {
    // Must change with the vector, or callbacks still waiting would use their index on another
    // list's entry.
    ++listsReplaced_;
    lstVideoDetails = parseVideoList(text);
    std::erase_if(lstVideoDetails, [this](const auto& video) { return video.windowStoreId == gameWindowStoreId; });
    // A video counts as present only together with its icon; if either is missing, the entry is
    // tried again.
    for (VideoDetailsForWSA& video : lstVideoDetails)
        video.isVideoDownloaded = isStored(video.videoFile()) && isStored(video.iconFile());
    lastStoreVideoVersion = currentVersion;
    sucessfullyDownloadCount = 0;
    DownloadVideoFromS3();
}

void StaticVideoAdsController::DownloadVideoFromS3() {
    if (sucessfullyDownloadCount >= sessionWiseVideoDownloadLimit.get()) return;
    const auto next = std::ranges::find_if(
        lstVideoDetails, [](const auto& video) { return !video.isVideoDownloaded && !video.isVideoDownloadedFailed; });
    if (next == lstVideoDetails.end()) return;
    // Set before the attempt, not after a failure, so that the search moves on to the next entry
    // whatever happens to this one.
    next->isVideoDownloadedFailed = true;
    const auto index = static_cast<size_t>(next - lstVideoDetails.begin());
    // The video follows whether or not the icon arrived.
    download(next->iconFile(), [this, index](bool) { downloadVideo(index); });
}

void StaticVideoAdsController::downloadVideo(size_t index) {
    download(lstVideoDetails[index].videoFile(), [this, index](bool stored) {
        VideoDetailsForWSA& video = lstVideoDetails[index];
        video.isVideoDownloaded = isStored(video.videoFile());
        // Only a newly stored video counts towards the limit; icons and videos already on disk do
        // not.
        if (stored) ++sucessfullyDownloadCount;
        // In the next frame, or a long list of files that need no waiting would nest as deep as it is long.
        after(0, [this, list = listsReplaced_] {
            // A list taken in the meantime has started its own chain, and without this check two
            // would run side by side.
            if (list == listsReplaced_) DownloadVideoFromS3();
        });
    });
}

void StaticVideoAdsController::download(const std::string& file, std::function<void(bool)> then) {
    // False covers a file already there as well as a failed fetch or write, so downloadVideo asks
    // the disk again instead of trusting the answer.
    if (isStored(file)) return then(false);
    AwsRest::GetS3Object(
        bucketAndFolder, file,
        [self = Ref(this), list = listsReplaced_, file, then = std::move(then)](std::optional<std::string> bytes) {
            if (!self || self->listsReplaced_ != list) return;
            if (!bytes || !replaceFile(pathOf(file), *bytes)) return then(false);
            // Played from the file, once the disk has it.
            engine::afterWrites([self, list, then](bool written) {
                if (self && self->listsReplaced_ == list) then(written);
            });
        });
}

}  // namespace puffmere
