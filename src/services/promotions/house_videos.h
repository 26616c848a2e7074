// The Windows store's build keeps a stock of short videos about the studio's other games. This keeps their list in step
// with the server, and fetches a few of them in each run.
#pragma once

#include "prelude/prelude.h"

namespace puffmere {

struct VideoDetailsForWSA {
    int id = 0;
    std::string gameName;
    std::string gameVideoName;
    std::string windowStoreId;
    std::string gameImageName;
    bool isVideoDownloaded = false;
    // It has been tried in this run, and is not tried again.
    bool isVideoDownloadedFailed = false;

    std::string videoFile() const { return gameVideoName + ".mp4"; }
    std::string iconFile() const { return gameImageName + ".png"; }
};

// A header, then "id,game,video,store id,icon" on each line. A line of another form is passed over, as is one whose
// video or icon is more than a plain file name.
std::vector<VideoDetailsForWSA> parseVideoList(std::string_view text);

class StaticVideoAdsController : public Component {
public:
    static inline Ref<StaticVideoAdsController> Instance;

    // This game's own, which it does not advertise.
    std::string gameWindowStoreId = "Wendlow.Puffmere";
    std::vector<VideoDetailsForWSA> lstVideoDetails;

    static std::filesystem::path storeVideoPath();
    // Takes one of the server's constants.
    void SetValueFromAWS(std::string_view key, std::string_view value);

private:
    void onCreate() override;
    void onStart() override;
    void takeVersion(std::string_view value);
    void callDownloadVideoFileFromS3();
    void takeList(std::string_view text);
    void DownloadVideoFromS3();
    void downloadVideo(size_t index);
    // Stores a file that is missing and says whether it did. There is no answer once the list has been replaced.
    void download(const std::string& file, std::function<void(bool stored)> then);

    int currentVersion = 0;
    int lastStoreVideoVersion = 0;
    int sucessfullyDownloadCount = 0;
    bool isGetValueFromConstant = false;
    int listsReplaced_ = 0;
};

}  // namespace puffmere
