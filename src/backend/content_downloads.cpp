#include "backend/content_downloads.h"

#include <map>

#include "backend/cloud_player.h"
#include "backend/table_requests.h"
#include "core/constants.h"
#include "core/data_encryptor.h"
#include "core/game_controller.h"
#include "core/profile.h"
#include "core/xml_parser.h"
#include "engine/core/log.h"
#include "engine/storage/safe_file.h"
#include "engine/storage/xml_text.h"
#include "level/level_parser.h"
#include "platform/object_store.h"
#include "prelude/parse.h"
#include "save/ip_address_manager.h"

namespace puffmere {
namespace {

constexpr ContentBuckets liveBuckets{"pf-runtime-episodes", "pflevels", "pf-payinguser-levels"};
constexpr ContentBuckets testBuckets{"pf-runtime-episodes1", "pf-levels-test", "pf-payinguser-levels-test"};

const IntPref LastXmlVersion{"LastXmlVersion", Constants::LastXmlVersion};

using Keys = std::optional<std::vector<std::string>>;

// An episode's description and star table are kilobytes, as a level is; nothing from the cloud comes near this.
constexpr engine::XmlBounds downloadBounds{4u << 20, levelXmlBounds.depth};

// The document of a downloaded file when the game may keep it: within the bounds, and for a level one that the level
// reader plays. What is refused is never stored, so the copy before it stays in use and the file is asked for again.
XmlDocument acceptedDocument(std::string_view name, std::string_view bytes) {
    const std::string_view text = trim(bytes);
    auto document = std::make_unique<pugi::xml_document>();
    if (const engine::XmlRead read = engine::loadXml(*document, text, downloadBounds); !read) {
        engine::logWarning("the downloaded {} is not kept: {}", name, read.error);
        return nullptr;
    }
    const std::string_view plain = name.substr(name.rfind('/') + 1);
    if (plain.starts_with("Level-")) {
        if (const std::optional<std::string> problem = levelProblem(text, plain)) {
            engine::logWarning("the downloaded {} is not kept: {}", name, *problem);
            return nullptr;
        }
    }
    return document;
}

// Every key of the bucket under the prefix, page by page; nothing when a page fails, which is logged under the
// operation's own name.
void listPages(ListObjectsRequest request, std::vector<std::string> found, std::string_view failure, Reply<Keys> done) {
    objectStore().listObjects(
        request, [request, found = std::move(found), failure, done = std::move(done)](ListObjectsResult page) mutable {
            if (!page.ok()) {
                DebugLogs(failure, page.error.message);
                return done(std::nullopt);
            }
            for (ObjectSummary& object : page.objects) found.push_back(std::move(object.key));
            if (!page.nextContinuationToken) return done(std::move(found));
            request.continuationToken = std::move(page.nextContinuationToken);
            listPages(std::move(request), std::move(found), failure, std::move(done));
        });
}

Answer<Keys> listKeys(std::string bucket, std::string prefix, std::string_view failure) {
    return Answer<Keys>([&](Reply<Keys> done) {
        listPages({.bucket = std::move(bucket), .prefix = std::move(prefix)}, {}, failure, std::move(done));
    });
}

// The object's document, when it came and may be kept.
Answer<XmlDocument> fetchDocument(std::string bucket, std::string key) {
    return Answer<XmlDocument>([&](Reply<XmlDocument> done) {
        objectStore().getObject(bucket, key, [key, done = std::move(done)](GetObjectResult answer) {
            if (!answer.ok()) return done(nullptr);
            done(acceptedDocument(key, answer.bytes));
        });
    });
}

// A request for one object that stores its document and answers whether it did; for a fan-out.
using StoreDocument = std::function<bool(const pugi::xml_document&)>;
std::function<void(Reply<bool>)> fetchAndStore(std::string bucket, std::string key, StoreDocument store) {
    return [bucket = std::move(bucket), key = std::move(key), store = std::move(store)](Reply<bool> stored) {
        objectStore().getObject(bucket, key, [key, store, stored = std::move(stored)](GetObjectResult answer) {
            const XmlDocument document = answer.ok() ? acceptedDocument(key, answer.bytes) : nullptr;
            stored(document && store(*document));
        });
    };
}

// "bucket/folder" names a folder of a bucket.
std::pair<std::string, std::string> bucketAndFolder(std::string_view path) {
    const auto slash = path.find('/');
    if (slash == std::string_view::npos) return {std::string(path), ""};
    return {std::string(path.substr(0, slash)), std::string(path.substr(slash + 1))};
}

std::string joinKey(std::string_view folder, std::string_view name) {
    return folder.empty() ? std::string(name) : std::string(folder) + "/" + std::string(name);
}

Routine downloadEpisodeFiles(std::string path, std::vector<std::string> names, int episode) {
    const auto [bucket, folder] = bucketAndFolder(path);
    std::vector<std::function<void(Reply<bool>)>> fetches;
    fetches.reserve(names.size());
    auto last = std::make_shared<std::string>();
    for (const std::string& name : names) {
        fetches.push_back(
            fetchAndStore(bucket, joinKey(folder, name), [name, last](const pugi::xml_document& document) {
                if (!SaveXMLToDataPathForEpisode(name, document)) return false;
                *last = name;
                return true;
            }));
    }
    const std::vector<bool> stored = co_await Answer<std::vector<bool>>(
        [&](Reply<std::vector<bool>> done) { fanOut<bool>(std::move(fetches), std::move(done)); });
    const bool written = co_await Answer<bool>(engine::afterWrites);
    const bool complete = written && !stored.empty() && std::ranges::all_of(stored, [](bool each) { return each; });
    OnEpisodeXMLDownloaded.raise({path, *last, episode, complete});
}

Routine downloadEpisodeFolder(int episode) {
    const std::string bucket(contentBuckets().runtimeEpisodes);
    const std::string folder = episodeFolder(episode);
    const Keys keys = co_await listKeys(bucket, folder, "ListObjects Exception: ");
    std::vector<std::string> names;
    for (const std::string& key : keys.value_or(std::vector<std::string>{})) {
        const auto slash = key.find('/');
        // The folder's own marker, and folders that only begin with this one's name, hold nothing of the episode.
        if (slash == std::string::npos || key.substr(0, slash) != folder || slash + 1 == key.size()) continue;
        names.push_back(key.substr(slash + 1));
    }
    if (names.empty()) {
        if (!keys) DebugLogs("UpdateManager GetEpisodesTotalXML Exception ", "listing failed");
        OnEpisodeXMLDownloaded.raise({bucket + "/" + folder, "", episode, false});
        co_return;
    }
    DownloadEpisodeXML(bucket + "/" + folder, std::move(names), episode);
}

struct ChangedFile {
    int version = 0;
    std::string name;
};

Routine checkChangedLevels() {
    const int current = LastXmlVersion.get();
    const std::string bucket(contentBuckets().changedLevels);
    const Keys keys = co_await listKeys(bucket, "", "CheckIfDirectoryExists Exception: ");
    if (!keys) co_return;

    // The highest version of each file; the listing's order puts "Version-10" before "Version-2".
    std::map<std::string, int> newest;
    int maxVersion = current;
    for (const std::string& key : *keys) {
        if (key.find("Level") == std::string::npos) continue;
        const std::vector<std::string> pieces = split(key, '/');
        if (pieces.size() < 2 || pieces[1].empty()) continue;
        std::string_view folder = pieces[0];
        if (folder.starts_with("Version-")) folder.remove_prefix(std::string_view("Version-").size());
        const int version = TryParseInt(folder);
        if (version <= current) continue;
        int& kept = newest[pieces[1]];
        kept = std::max(kept, version);
        maxVersion = std::max(maxVersion, version);
    }
    if (newest.empty()) co_return;

    // Every file of an unpassed level is asked for at once; the answers come in any order.
    std::vector<std::function<void(Reply<bool>)>> fetches;
    for (const auto& [name, version] : newest) {
        if (levelOfFileName(name) < profile().LastUnlockedLevel) continue;
        fetches.push_back(
            fetchAndStore(bucket, fmt::format("Version-{}/{}", version, name),
                          [name](const pugi::xml_document& document) { return SaveXMLToDataPath(name, document); }));
    }
    const std::vector<bool> stored = co_await Answer<std::vector<bool>>(
        [&](Reply<std::vector<bool>> done) { fanOut<bool>(std::move(fetches), std::move(done)); });
    // A level that the disk refused is asked for again at the next check.
    const bool written = co_await Answer<bool>(engine::afterWrites);
    if (written && std::ranges::all_of(stored, [](bool each) { return each; }))
        LastXmlVersion.set(maxVersion);
    else
        DebugLogs("DownloadVersionLevelXML Exception", "");
}

Routine downloadPayingLevel(std::string entry) {
    const std::string name = "Level-" + entry + ".xml";
    const XmlDocument document = co_await fetchDocument(std::string(contentBuckets().payingLevels), name);
    if (!document || !SaveXMLToDataPath(name, *document)) DebugLogs("DownloadPayingUserLevelXML Exception", "");
}

}  // namespace

const ContentBuckets& contentBuckets(GameUser type) { return type == GameUser::Local ? testBuckets : liveBuckets; }

const ContentBuckets& contentBuckets() { return contentBuckets(IpAddressManager::Instance().gameUserType); }

std::string episodeFolder(int episode) { return fmt::format("pf-episode-{}-xmls", episode); }

void GetEpisodesTotalXML(int episode) {
    if (IpAddressManager::Instance().gameUserType == GameUser::NotDefined || !cloudSync().AWSSync) return;
    controller().start(downloadEpisodeFolder(episode));
}

void DownloadEpisodeXML(std::string path, std::vector<std::string> names, int episode) {
    std::erase(names, "");
    controller().start(downloadEpisodeFiles(std::move(path), std::move(names), episode));
}

bool episodeFileExists(std::string_view name) {
    const XmlDocument document =
        XMLParser::ParseXML(DataEncryptor::GetEncryptedString(name), FileLocation::PersistantResource, true, true);
    if (!document || !name.starts_with("Level-")) return document != nullptr;
    // A level kept by an older game that the reader now refuses is asked for again, as if it were missing.
    const std::optional<std::string> text = XMLParser::toText(*document);
    return text && !levelProblem(*text, name);
}

bool SaveXMLToDataPathForEpisode(std::string_view name, const pugi::xml_document& document) {
    return XMLParser::SaveXMLToPath(document, DataEncryptor::GetEncryptedString(name),
                                    XMLParser::episodeDirectoryName(), true);
}

bool SaveXMLToDataPath(std::string_view name, const pugi::xml_document& document) {
    return XMLParser::SaveXML(document, DataEncryptor::GetEncryptedString(name), true);
}

void CheckIfDirectoryExists() { controller().start(checkChangedLevels()); }

int levelOfFileName(std::string_view name) {
    if (name.ends_with(".xml")) name.remove_suffix(4);
    if (const auto dash = name.find('-'); dash != std::string_view::npos) {
        name.remove_prefix(dash + 1);
        name = name.substr(0, name.find('-'));
    }
    return TryParseInt(name.substr(0, name.find('_')));
}

void DownloadPayingUserLevelXML(std::string entry) {
    if (levelOfFileName(entry) < profile().LastUnlockedLevel) return;
    controller().start(downloadPayingLevel(std::move(entry)));
}

}  // namespace puffmere
