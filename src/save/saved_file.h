// One enciphered XML file in the data folder, kept twice (the file and its copy), with the built-in seed that stands in
// for it when neither can be read.
#pragma once

#include <any>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>

namespace pugi {
class xml_document;
}

namespace puffmere {

// A saved file's bytes, deciphered and parsed by a thread of its own while the frames before its load go on. The load
// takes the document only if the file still holds the bytes that the thread read, so all that a load decides (the copy,
// what is set aside, the notices) stays its own.
class ReadAhead {
public:
    // What the thread makes of the document besides, for the load to take with it: a veteran's thousands of level
    // records. It runs on the thread.
    using Digest = std::function<std::any(const pugi::xml_document&)>;

    struct Taken {
        std::unique_ptr<pugi::xml_document> document;
        std::any digest;
    };

    ReadAhead() = default;
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;
    ~ReadAhead();

    // Forgets what an earlier start read.
    void start(const std::string& name, Digest digest = {});
    // False while the thread is at work: a frame can wait for it without blocking.
    bool ready() const;
    // Blocks until the thread has done, and keeps what it made for the load.
    void finish() const;
    // Waits for the thread. Nothing unless it parsed these very bytes of this file; taken once.
    Taken take(const std::string& name, std::string_view bytes);

    // While held, every thread waits before it reads, as on a slow disk: for tests.
    static void hold(bool held);

private:
    struct Read {
        std::string bytes;
        Taken taken;
    };
    std::string name_;
    std::future<Read> read_;
};

class SavedFile {
public:
    // Restored: the file could not be read and its copy could.
    enum class Found { Intact, Restored, Missing, Damaged };
    // The seed stands in for the file.
    static bool seeded(Found found) { return found == Found::Missing || found == Found::Damaged; }

    struct Contents {
        // Never null: the seed when neither the file nor its copy could be read.
        std::unique_ptr<pugi::xml_document> document;
        Found found;
        // What the read ahead made of the document, when the document is the one that it read.
        std::any digest = {};

        bool seeded() const { return SavedFile::seeded(found); }
    };

    SavedFile(std::string name, std::string seedResource);

    // A damaged file is moved aside, and made again from its copy if that can be read. Nothing else is written: the
    // owner saves once it has made sense of the contents.
    Contents load(ReadAhead* ahead = nullptr);
    std::unique_ptr<pugi::xml_document> seed() const;

    // What saving this text under this cipher key writes, made on another thread: a save after it enciphers again
    // only what differs from it.
    void keepSaved(std::string xml, std::string enciphered, std::string key) const;

    // Written by the writer, away from the frame (engine::replaceKeptFile). False only when the file may not be
    // replaced at all; a failure of the writer is logged, and the owner's memory stays the master copy, so its next
    // save makes up for it.
    bool save(std::string_view xml) const;
    bool save(const pugi::xml_document& document) const;

private:
    std::shared_ptr<const std::string> encipher(std::string_view xml) const;

    std::string name_;
    std::string seedResource_;
    // False when a damaged file could not be moved out of the way.
    bool mayReplace_ = true;
    // The last text saved and what it became: a veteran's progress is megabytes, of which a win changes little.
    mutable std::string lastXml_;
    mutable std::string lastKey_;
    mutable std::shared_ptr<std::string> lastEnciphered_;
};

// A missing seed means a broken installation, and throws.
std::unique_ptr<pugi::xml_document> loadSeed(const std::string& resource);

}  // namespace puffmere
