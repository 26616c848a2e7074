#include "save/saved_file.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <stdexcept>

#include "core/data_encryptor.h"
#include "core/settings.h"
#include "core/xml_parser.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/thread_lag.h"
#include "engine/storage/safe_file.h"

namespace puffmere {
namespace {

// A file that parses may still hold another file's document, which would cost the player as much as garbage. Files of
// older versions lack some of the seed's elements, or have another root, but never lack all of them.
bool hasShapeOf(const pugi::xml_document& document, const pugi::xml_document& seed) {
    const pugi::xml_node root = document.document_element();
    std::set<std::string_view> expected;
    for (const pugi::xml_node child : seed.document_element().children()) expected.insert(child.name());
    if (expected.empty() || !root.first_child()) return true;
    for (const pugi::xml_node child : root.children())
        if (expected.contains(child.name())) return true;
    return false;
}

// Compared a page at a time: byte by byte, megabytes take longer than enciphering their changes.
size_t commonStart(std::string_view a, std::string_view b) {
    constexpr size_t page = 4096;
    const size_t length = std::min(a.size(), b.size());
    size_t at = 0;
    while (at + page <= length && std::memcmp(a.data() + at, b.data() + at, page) == 0) at += page;
    while (at < length && a[at] == b[at]) ++at;
    return at;
}

struct Hold {
    std::mutex lock;
    std::condition_variable released;
    bool held = false;
};
Hold& readHold() {
    static Hold hold;
    return hold;
}

}  // namespace

ReadAhead::~ReadAhead() {
    if (read_.valid()) read_.wait();
}

void ReadAhead::start(const std::string& name, Digest digest) {
    if (read_.valid()) read_.wait();
    name_ = name;
    // The thread reads the disk itself: the data folder's shared state (the writer's queue, a batch) is the frame's,
    // which hands it what the disk does not have yet.
    const std::filesystem::path path = engine::dataFolder() / name;
    read_ = std::async(std::launch::async, [path, handed = engine::notOnTheDiskYet(path), key = settings().cipherKey,
                                            digest = std::move(digest)]() noexcept {
        engine::lagBeforeJob();
        {
            std::unique_lock held(readHold().lock);
            readHold().released.wait(held, [] { return !readHold().held; });
        }
        // Whatever goes wrong here, the load reads the file itself and meets it there.
        try {
            Read read;
            if (handed) {
                if (!*handed) return read;
                read.bytes = **handed;
            } else {
                std::ifstream in(path, std::ios::binary);
                if (!in) return read;
                read.bytes.assign(std::istreambuf_iterator<char>(in), {});
                if (in.bad()) return Read{};
            }
            const std::optional<std::string> text = DataEncryptor::Decrypt(read.bytes, key);
            if (text) read.taken.document = XMLParser::parseText(*text);
            if (read.taken.document && digest) read.taken.digest = digest(*read.taken.document);
            return read;
        } catch (const std::exception&) {
            return Read{};
        }
    });
}

bool ReadAhead::ready() const {
    return !read_.valid() || read_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void ReadAhead::finish() const {
    if (read_.valid()) read_.wait();
}

ReadAhead::Taken ReadAhead::take(const std::string& name, std::string_view bytes) {
    if (!read_.valid() || name != name_) return {};
    Read read = read_.get();
    if (!read.taken.document || read.bytes != bytes) return {};
    return std::move(read.taken);
}

void ReadAhead::hold(bool held) {
    {
        const std::scoped_lock locked(readHold().lock);
        readHold().held = held;
    }
    readHold().released.notify_all();
}

SavedFile::SavedFile(std::string name, std::string seedResource)
    : name_(std::move(name)), seedResource_(std::move(seedResource)) {}

SavedFile::Contents SavedFile::load(ReadAhead* ahead) {
    XmlDocument seedDocument = seed();
    // Asked of the file, and of its copy only when the file will not do, so the last document taken is the one used.
    ReadAhead::Taken taken;
    const engine::KeptContents kept = engine::readKeptFile(engine::dataFolder() / name_, [&](std::string_view bytes) {
        ReadAhead::Taken read = ahead ? ahead->take(name_, bytes) : ReadAhead::Taken{};
        if (!read.document) {
            const std::optional<std::string> text = DataEncryptor::Decrypt(bytes);
            read = {text ? XMLParser::parseText(*text) : nullptr, {}};
        }
        if (!read.document || !hasShapeOf(*read.document, *seedDocument)) return false;
        taken = std::move(read);
        return true;
    });
    mayReplace_ = kept.mayReplace;
    switch (kept.found) {
        case engine::KeptContents::Found::Intact:
            return {std::move(taken.document), Found::Intact, std::move(taken.digest)};
        case engine::KeptContents::Found::Restored:
            return {std::move(taken.document), Found::Restored, std::move(taken.digest)};
        case engine::KeptContents::Found::Missing: return {std::move(seedDocument), Found::Missing};
        case engine::KeptContents::Found::Damaged: break;
    }
    return {std::move(seedDocument), Found::Damaged};
}

XmlDocument SavedFile::seed() const { return loadSeed(seedResource_); }

// The cipher takes each block of 16 bytes by itself and Base64 each 3 bytes, so every whole 48 bytes that a text shares
// at its start with the last one become the same 64 characters, and only the rest is enciphered again. The bytes go to
// the writer as they are: they are enciphered again in their own room only once nothing else holds them, as the writer
// no longer does once it has written them, and otherwise into fresh memory, lest a file be written with bytes that
// change under it.
std::shared_ptr<const std::string> SavedFile::encipher(std::string_view xml) const {
    constexpr size_t plainGroup = 48;
    constexpr size_t encipheredGroup = 64;
    const std::string& key = settings().cipherKey;
    size_t kept = 0;
    size_t same = 0;
    if (key == lastKey_) {
        same = commonStart(xml, lastXml_);
        if (same == xml.size() && same == lastXml_.size() && lastEnciphered_) return lastEnciphered_;
        kept = same / plainGroup * plainGroup;
    }
    const size_t keptEnciphered = kept / plainGroup * encipheredGroup;
    if (!lastEnciphered_) {
        lastEnciphered_ = std::make_shared<std::string>();
    } else if (lastEnciphered_.use_count() > 1) {
        auto fresh = std::make_shared<std::string>();
        fresh->reserve(keptEnciphered + (xml.size() - kept + plainGroup) / plainGroup * encipheredGroup);
        fresh->append(*lastEnciphered_, 0, keptEnciphered);
        lastEnciphered_ = std::move(fresh);
    } else {
        // What the writer read of them, before it let them go, comes before what is written into them now.
        std::atomic_thread_fence(std::memory_order_acquire);
    }
    lastEnciphered_->resize(keptEnciphered);
    DataEncryptor::EncryptInto(*lastEnciphered_, xml.substr(kept), key);
    // The text kept is already the same up to where they part: only the rest is copied.
    lastXml_.resize(same);
    lastXml_.append(xml.substr(same));
    lastKey_ = key;
    return lastEnciphered_;
}

void SavedFile::keepSaved(std::string xml, std::string enciphered, std::string key) const {
    lastXml_ = std::move(xml);
    lastEnciphered_ = std::make_shared<std::string>(std::move(enciphered));
    lastKey_ = std::move(key);
}

bool SavedFile::save(std::string_view xml) const {
    if (mayReplace_) return engine::replaceKeptFile(engine::dataFolder() / name_, encipher(xml));
    engine::logWarning("{} is not saved, since that would destroy the file that could not be read", name_);
    return false;
}

bool SavedFile::save(const pugi::xml_document& document) const {
    const std::optional<std::string> text = XMLParser::toText(document);
    if (!text) engine::logWarning("{} is not saved, since it would be larger or deeper than a document may be", name_);
    return text && save(*text);
}

XmlDocument loadSeed(const std::string& resource) {
    XmlDocument document = XMLParser::ParseXML(resource, FileLocation::ApplicationResource);
    if (!document) throw std::runtime_error("data/" + resource + ".xml is missing or malformed");
    return document;
}

}  // namespace puffmere
