// The saving that the game asks for: the data folder's files replaced by the writer, kept files with their copies,
// batches that a kill leaves whole or not at all, and what the disk refused, to be tried again; other files at once.
// The disk's own steps are in disk_files.cpp, the writer in file_writer.cpp.
#include "engine/storage/safe_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/run_state.h"
#include "engine/core/text.h"
#include "engine/scene/application.h"
#include "engine/storage/disk_files.h"
#include "engine/storage/file_writer.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

int writtenAtOnce = 0, savesHanded = 0;

bool failedToSave = false;
std::vector<Recovery> recovered;

const StartsOver failuresStartOver{[] {
                                       failedToSave = false;
                                       recovered.clear();
                                   },
                                   Reach::Process};

bool inDataFolder(const fs::path& path) {
    const fs::path relative = path.lexically_normal().lexically_relative(dataFolder().lexically_normal());
    return !relative.empty() && *relative.begin() != "..";
}

bool isThere(const fs::path& path) {
    std::error_code missing;
    return fs::exists(fs::symlink_status(path, missing));
}

void noteFailure(const fs::path& path) {
    if (inDataFolder(path) && !std::exchange(failedToSave, true)) savedDataNews.raise();
}

// While the game runs no frames (paused, or quitting), each save is on the disk before the call that made it returns,
// and so is each while something watches every change of the disk, which the writer shows it as it makes it. The
// process starts over running frames, as the preferences that turn this on start over writing soon.
bool savesWaited = false;
const StartsOver savesWaitedStartOver{[] { savesWaited = false; }, Reach::Process};

void handedOver() {
    if (savesWaited || diskChanged.hasHandlers()) finishWrites();
}

// A file elsewhere, or one of the data folder that another thread saves, after what the writer has of it.
bool replaceNow(const fs::path& path, std::string_view bytes) {
    writer().waitFor(&path);
    bool changed = false;
    if (const std::optional<int> cause = writeReplacement(path, bytes, changed)) {
        logWarning("cannot write {}: {}", path.string(), std::strerror(*cause));
        noteFailure(path);
        return false;
    }
    writtenAtOnce += changed ? 1 : 0;
    return true;
}

bool removeNow(const fs::path& path) {
    writer().waitFor(&path);
    bool changed = false;
    if (const std::optional<int> cause = removeFromDisk(path, changed)) {
        logWarning("cannot remove {}: {}", path.string(), std::strerror(*cause));
        return false;
    }
    writtenAtOnce += changed ? 1 : 0;
    return true;
}

// The thread that runs the frames, which the program's statics are made on.
const std::thread::id framesThread = std::this_thread::get_id();

// The data folder's files reach the disk by the writer, in the order they were saved. Another thread, which no frame
// waits for, writes its own at once.
bool byTheWriter(const fs::path& path) { return inDataFolder(path) && std::this_thread::get_id() == framesThread; }

using Files = Writer::Files;
using Bytes = Writer::Bytes;

// What batches have gathered and the disk does not have yet: while a batch is open, and after a refusal, with
// everything saved after it.
Files gathered;
int openBatches = 0;
// Of what is gathered, what the disk refused; and what it refused that is with the writer again, with the job that
// tries it. Each waits to be saved until the writer is done with that job without a refusal.
std::set<fs::path> refused;
std::map<fs::path, std::uint64_t> triedAgain;
// Set when what the disk refused stands in no journal, which the next frame writes.
bool journalDue = false;
// The place of the last batch that tried again what the disk refused: where the disk refuses that one too, it is tried
// with the next save, pause or half a minute, not at once once more.
std::uint64_t lastTry = 0;
int checksSinceTry = 0;

// Bytes that a save copied to hand them over.
std::uint64_t copiedBytes = 0;

Bytes handed(std::string_view bytes) {
    copiedBytes += bytes.size();
    return std::make_shared<const std::string>(bytes);
}

const StartsOver batchesStartOver{[] {
                                      gathered.clear();
                                      refused.clear();
                                      triedAgain.clear();
                                      openBatches = 0;
                                      journalDue = false;
                                      lastTry = 0;
                                      checksSinceTry = 0;
                                  },
                                  Reach::Process};

fs::path journal() { return dataFolder() / "unfinished-save"; }

// For each file, a line with its size and its name in the data folder, and then its bytes; for a file that goes, a
// line with "-" in place of the size.
// A veteran's level files run to megabytes, each gathered with its copy: they are laid into the journal once, and by
// the writer where it writes the batch.
std::string journalOf(const fs::path& folder, const Files& files) {
    std::vector<std::string> heads;
    size_t size = 0;
    for (const auto& [path, bytes] : files) {
        const std::string name = path.lexically_relative(folder).string();
        heads.push_back(bytes ? fmt::format("{} {}\n", bytes->size(), name) : fmt::format("- {}\n", name));
        size += heads.back().size() + (bytes ? bytes->size() : 0);
    }
    std::string text;
    text.reserve(size);
    auto head = heads.begin();
    for (const auto& [path, bytes] : files) {
        text += *head++;
        if (bytes) text += *bytes;
    }
    return text;
}

std::optional<Files> parseJournal(std::string_view text) {
    Files files;
    while (!text.empty()) {
        const size_t gap = text.find(' '), end = text.find('\n');
        if (end == text.npos || gap > end) return std::nullopt;
        const std::string_view sizeText = text.substr(0, gap);
        const std::optional<size_t> size = parseNumber<size_t>(sizeText);
        const auto path = pathInside(dataFolder(), text.substr(gap + 1, end - gap - 1));
        text.remove_prefix(end + 1);
        if (path && sizeText == "-") {
            files.insert_or_assign(*path, nullptr);
            continue;
        }
        if (!size || !path || *size > text.size()) return std::nullopt;
        files.insert_or_assign(*path, std::make_shared<const std::string>(text.substr(0, *size)));
        text.remove_prefix(*size);
    }
    return files;
}

// What batches have gathered, to the writer as one.
void commitGathered() {
    writer().handBatch(journal(), std::exchange(gathered, {}), journalOf);
    if (!refused.empty()) lastTry = writer().handed();
    for (const fs::path& path : std::exchange(refused, {})) triedAgain.insert_or_assign(path, writer().handed());
    handedOver();
}

void takeWriterOutcomes();

// Every save of the data folder by the frames: a file, a kept file with its copy, or a removal for no bytes. Inside a
// batch, or while what the disk refused waits, it is one of the batch's; otherwise the writer has it alone.
bool save(const fs::path& path, Bytes bytes, bool kept) {
    ++savesHanded;
    takeWriterOutcomes();
    if (openBatches == 0 && gathered.empty()) {
        writer().hand(path, std::move(bytes), kept);
        handedOver();
        return true;
    }
    // A copy newer than its file would lose to the file when both are read. Both take the same bytes.
    if (kept) gathered.insert_or_assign(copyOf(path), bytes);
    gathered.insert_or_assign(path, std::move(bytes));
    if (openBatches == 0) commitGathered();
    return true;
}

// What waits for the writer to be done with all that it was handed before, and whether any of that failed.
struct AfterWrites {
    std::function<void(bool written)> then;
    // The last job handed over before it.
    std::uint64_t after = 0;
    bool failed = false;
};
std::vector<AfterWrites> afterWriting;
// Those asked for while a batch is open, which wait for the batch too.
std::vector<AfterWrites> afterTheBatch;

// A save whose failure is known already, and which waits to be made again: what waits for the disk from now on hears
// that the disk does not hold everything saved before it.
bool stillUnsaved() { return openBatches == 0 && !gathered.empty(); }

// What the writer did becomes what the main thread knows: the files that the disk refused, and all that was handed
// over after them, wait together as gathered, and the player is told. What was gathered since is newer than anything
// the writer was handed.
void takeWriterOutcomes() {
    Writer::Refusals refusals = writer().takeRefusals();
    if (refusals.files.empty()) return;
    journalDue = journalDue || (refusals.unjournaled && refusals.since != lastTry);
    // The file that the disk refused with why, such as a batch's journal, and each that waits for it.
    if (!refusals.first.empty()) {
        const auto meant = refusals.files.find(refusals.first);
        logWarning("cannot {} {}: {}", meant != refusals.files.end() && !meant->second ? "remove" : "write",
                   refusals.first.string(), std::strerror(refusals.cause));
        noteFailure(refusals.first);
    }
    for (auto& [path, bytes] : refusals.files) {
        if (path != refusals.first) logWarning("cannot {} {}", bytes ? "write" : "remove", path.string());
        // The journal is left out: written again on its own, it could bring back an older batch.
        if (path == journal()) continue;
        gathered.try_emplace(path, std::move(bytes));
        refused.insert(path);
    }
    // What waits only for saves handed over before the first that was refused has them on the disk.
    for (AfterWrites& waiting : afterWriting) waiting.failed = waiting.failed || waiting.after >= refusals.since;
}

// A new run tells nothing of the last one's. What the writer was handed stays with it: the new run reads those files
// as they were handed over.
const StartsOver writesEnd{[] {
                               afterWriting.clear();
                               afterTheBatch.clear();
                           },
                           Reach::Run};
}  // namespace

std::optional<fs::path> pathInside(const fs::path& folder, std::string_view name) {
    const fs::path relative = fs::path(name).lexically_normal();
    if (relative.empty() || relative.is_absolute() || *relative.begin() == "..") return std::nullopt;
    return folder / relative;
}

std::optional<std::string> readFile(const fs::path& path) {
    if (std::optional<Bytes> newer = notOnTheDiskYet(path))
        return *newer ? std::optional<std::string>(**newer) : std::nullopt;
    return readDisk(path);
}

std::optional<Bytes> notOnTheDiskYet(const fs::path& path) {
    if (const auto newer = gathered.find(path); newer != gathered.end()) return newer->second;
    return writer().pending(path);
}

bool fileExists(const fs::path& path) {
    if (std::optional<Bytes> newer = notOnTheDiskYet(path)) return *newer != nullptr;
    return isThere(path);
}

// A file elsewhere is written at once, since the journal lives in the data folder and restores only what is in it.
bool removeFile(const fs::path& path) { return byTheWriter(path) ? save(path, nullptr, false) : removeNow(path); }

bool replaceFile(const fs::path& path, std::string_view bytes) {
    return byTheWriter(path) ? save(path, handed(bytes), false) : replaceNow(path, bytes);
}

fs::path copyOf(const fs::path& path) { return path.string() + ".copy"; }

// Bytes already shared are handed over as they are: a veteran's level progress is megabytes.
bool replaceKeptFile(const fs::path& path, std::shared_ptr<const std::string> bytes) {
    if (byTheWriter(path)) return save(path, std::move(bytes), true);
    return replaceNow(path, *bytes) && replaceNow(copyOf(path), *bytes);
}

bool replaceKeptFile(const fs::path& path, std::string_view bytes) {
    if (byTheWriter(path)) return save(path, handed(bytes), true);
    return replaceNow(path, bytes) && replaceNow(copyOf(path), bytes);
}

std::uint64_t bytesCopiedBySaves() { return copiedBytes; }

void waitForEachSave(bool on) {
    savesWaited = on;
    if (on) finishWrites();
}

void finishWrites() {
    writer().waitFor(nullptr);
    takeWriterOutcomes();
    // What the disk refused and no journal holds yet is tried again as a batch before this returns, so that a kill
    // after it leaves the next start to find it in the journal.
    if (openBatches == 0 && std::exchange(journalDue, false)) {
        saveUnsaved();
        writer().waitFor(nullptr);
        takeWriterOutcomes();
    }
}

void checkWrites() {
    // Frames without a display's pace take no time in which the writer would write: what waits for it is told at the
    // end of the frame that asked, rather than then or a frame later as the writer's thread happens to be quick.
    if (!Application::paced && Application::inFrame() && awaitsWrites()) {
        const Application::UnpacedWait waiting;
        writer().waitFor(nullptr);
    }
    // Taken before the outcomes, so that they hold those of everything that was done with by then.
    const std::uint64_t finished = writer().finished();
    takeWriterOutcomes();
    // What the disk refused is tried again at once as a batch, whose journal lets the next start find it, and then
    // with each save after it, at each pause and level's end, at the quit, and every half a minute's frames.
    constexpr int checksBetweenTries = 30 * 60;
    if (openBatches == 0 && !gathered.empty() &&
        (std::exchange(journalDue, false) || ++checksSinceTry >= checksBetweenTries)) {
        checksSinceTry = 0;
        saveUnsaved();
    }
    // In the order they were asked for; what they call may hand over more, and wait in turn.
    const auto due =
        std::ranges::find_if(afterWriting, [&](const AfterWrites& waiting) { return waiting.after > finished; });
    std::vector<AfterWrites> called(std::make_move_iterator(afterWriting.begin()), std::make_move_iterator(due));
    afterWriting.erase(afterWriting.begin(), due);
    for (AfterWrites& waiting : called) waiting.then(!waiting.failed);
}

void afterWrites(std::function<void(bool written)> then) {
    // Frames without a display's pace take no time in which the writer would write.
    static std::once_flag waits;
    std::call_once(waits, [] {
        Application::waitBeforeUnpacedFrames([] {
            if (awaitsWrites()) finishWrites();
        });
    });
    if (openBatches > 0) return afterTheBatch.push_back({std::move(then)});
    // What the disk refused is tried again first, and this hears how that went.
    if (!gathered.empty()) commitGathered();
    afterWriting.push_back({std::move(then), writer().handed(), stillUnsaved()});
}

bool awaitsWrites() { return !afterWriting.empty(); }

bool allSaved() {
    // Frames without a display's pace take no time in which the writer would write: they wait for it here, so that
    // what asks meets the same frames however quick the writer's thread is.
    if (!Application::paced) {
        const Application::UnpacedWait waiting;
        writer().waitFor(nullptr);
    } else if (writer().busy()) {
        return false;
    }
    takeWriterOutcomes();
    return gathered.empty();
}

DiskWrites diskWrites() { return {writtenAtOnce, writer().written(), savesHanded}; }

KeptContents readKeptFile(const fs::path& path, const std::function<bool(std::string_view)>& usable) {
    const fs::path copy = copyOf(path);
    const bool ownExists = fileExists(path), copyExists = fileExists(copy);
    KeptContents contents{readFile(path), KeptContents::Found::Intact};
    if (contents.bytes && usable(*contents.bytes)) {
        // Most launches find the two equal, which a comparison a part at a time tells without reading the copy whole.
        if (!gathered.contains(copy) && !writer().writes(copy) && fileHolds(copy, *contents.bytes)) return contents;
        // The file is written first, so where the two differ the file is the newer.
        const std::optional<std::string> spare = readFile(copy);
        if (spare != contents.bytes && (spare || !copyExists || setFileAside(copy)))
            std::ignore = replaceFile(copy, *contents.bytes);
        return contents;
    }
    const std::optional<std::string> spare = readFile(copy);
    contents.bytes = spare && usable(*spare) ? spare : std::nullopt;
    const bool ownAside = !ownExists || setFileAside(path);
    if (contents.bytes) {
        logWarning("{} is restored from its copy", path.string());
        contents.found = KeptContents::Found::Restored;
        std::ignore = replaceFile(path, *contents.bytes);
    } else if (ownExists || copyExists) {
        contents.found = KeptContents::Found::Damaged;
        contents.mayReplace = (!copyExists || setFileAside(copy)) && ownAside;
    } else {
        contents.found = KeptContents::Found::Missing;
        return contents;
    }
    recovered.push_back({path, contents.bytes.has_value()});
    savedDataNews.raise();
    return contents;
}

const std::vector<Recovery>& recoveries() { return recovered; }

bool savingHasFailed() {
    takeWriterOutcomes();
    return failedToSave;
}

bool waitsToBeSaved(const fs::path& path) {
    // Taken before the outcomes, so that a job done with by then and refused is among them.
    const std::uint64_t finished = writer().finished();
    takeWriterOutcomes();
    if (openBatches > 0) return false;
    if (gathered.contains(path)) return true;
    const auto tried = triedAgain.find(path);
    if (tried == triedAgain.end()) return false;
    if (tried->second > finished) return true;
    triedAgain.erase(tried);
    return false;
}

bool saveUnsaved() {
    takeWriterOutcomes();
    if (openBatches == 0 && !gathered.empty()) commitGathered();
    return gathered.empty();
}

FileBatch::FileBatch() { ++openBatches; }

bool FileBatch::gathering() { return openBatches > 0; }

bool FileBatch::commit() {
    if (std::exchange(open_, false)) --openBatches;
    if (openBatches > 0) return false;
    if (!gathered.empty()) commitGathered();
    for (AfterWrites& waiting : std::exchange(afterTheBatch, {}))
        afterWriting.push_back({std::move(waiting.then), writer().handed(), stillUnsaved()});
    return true;
}

void FileBatch::recover() {
    // A journal that the writer was refused stands for older bytes than what waits with it.
    takeWriterOutcomes();
    const std::optional<std::string> text = readFile(journal());
    if (!text || !gathered.empty()) return;
    if (auto files = parseJournal(*text)) {
        gathered = std::move(*files);
        commitGathered();
    } else {
        std::ignore = setFileAside(journal());
    }
}

bool setFileAside(const fs::path& path) {
    writer().waitFor(inDataFolder(path) ? nullptr : &path);
    takeWriterOutcomes();
    const std::string stem = path.string() + ".damaged";
    fs::path aside = stem;
    std::error_code error;
    for (int number = 2; fs::exists(aside, error); ++number) aside = stem + "-" + std::to_string(number);

    fs::rename(path, aside, error);
    if (error) {
        logWarning("cannot use {}, nor move it away: {}", path.string(), error.message());
        return false;
    }
    logWarning("cannot use {}; it is kept as {}", path.string(), aside.filename().string());
    return true;
}

}  // namespace engine
