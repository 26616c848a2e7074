// Whole-file reads and writes that a crash or a full disk cannot leave half done.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"

namespace engine {

// The path of a relative name inside a folder; nothing when the name is empty or would lead out of the folder.
std::optional<std::filesystem::path> pathInside(const std::filesystem::path& folder, std::string_view name);

// Nothing when the file is missing or cannot be read to its end. A file of the data folder reads as it was last saved,
// also before the writer has put it on the disk.
std::optional<std::string> readFile(const std::filesystem::path& path);
// Whether it is there, in the same way.
bool fileExists(const std::filesystem::path& path);
// What a file was last saved as where the disk does not have that yet (null inside for a file that is to go), for a
// reader on another thread, which is handed it by the frame.
std::optional<std::shared_ptr<const std::string>> notOnTheDiskYet(const std::filesystem::path& path);

// Writes beside the file, syncs and renames, creating folders as needed. On failure, which is logged, the old
// content is still there. A file that holds these bytes already is left as it is.
// A file of the data folder is replaced so by the writer, away from the frame (see file_writer.h), after everything
// that was saved before it, file or batch: the bytes are taken now, and a later replacement of the file handed over
// straight after it takes their place. A failure is learnt in a later frame (checkWrites), and the bytes then wait to
// be saved again; what must be on the disk before something is told outside waits for afterWrites. A file elsewhere, or
// one that another thread saves, is replaced at once. While something watches every change of the disk, each save
// waits for the writer, which shows it each change as it makes it.
[[nodiscard]] bool replaceFile(const std::filesystem::path& path, std::string_view bytes);

// Makes the folder and those above it that are missing, each of them kept through a power cut once it is made. False,
// with the cause, when one cannot be made.
bool makeFolders(const std::filesystem::path& path, std::error_code& error);
// What was made, renamed or removed in the folder survives a power cut once this returns.
void syncFolder(const std::filesystem::path& path);
// What the file holds survives a power cut once this returns true.
[[nodiscard]] bool syncFile(const std::filesystem::path& path);

// Removes the file, if it is there; in a batch, together with the rest of it. False when it is still there. In the
// data folder, by the writer as replaceFile does.
[[nodiscard]] bool removeFile(const std::filesystem::path& path);

// A file that matters to the player is kept twice: as itself and as a copy beside it, written after it by
// replaceFile. Either alone holds the last state that was saved whole.
std::filesystem::path copyOf(const std::filesystem::path& path);
[[nodiscard]] bool replaceKeptFile(const std::filesystem::path& path, std::string_view bytes);
// The same for bytes that the caller shares and never changes while others hold them: handed over as they are, for the
// file, its copy and a batch's journal alike, where the bytes above are copied once for all of them.
[[nodiscard]] bool replaceKeptFile(const std::filesystem::path& path, std::shared_ptr<const std::string> bytes);
// The bytes that saves have copied on the way to the writer since the program started.
std::uint64_t bytesCopiedBySaves();

// Waits until the writer has written all that it was handed; for quitting and pausing, and before what must see the
// disk as the game has it. A replacement at once first waits for any of the same file.
void finishWrites();
// While on, each save is on the disk before the call that made it returns; for times without frames (pausing,
// quitting), when nothing but the player's leaving waits for it.
void waitForEachSave(bool on);
// What the writer has done becomes known: the frame's call.
void checkWrites();
// Calls `then` in the first checkWrites that finds the writer done with all that it was handed until now, in the order
// they were asked for: with true where all of it reached the disk, false where any of it failed, also where that was
// known before it asked and the file still waits to be saved again. For what is told outside once it is kept, without
// a frame that waits for the disk. Asked for inside a batch, it waits for the batch as well.
void afterWrites(std::function<void(bool written)> then);
// Whether anything waits so.
bool awaitsWrites();
// True when the disk holds every save made until now: the writer is done with all that it was handed, and nothing that
// the disk refused waits to be saved again.
bool allSaved();

// Replacements and removals that reached the disk since the program started: made at once, on the thread that asked
// for them, and made by the writer. For a profile or a test that asks what a frame waited for.
struct DiskWrites {
    int atOnce = 0;
    int away = 0;
    // Saves of the data folder by the frames, each handed over for the writer to make, landed or not.
    int handed = 0;
};
DiskWrites diskWrites();

struct KeptContents {
    enum class Found { Intact, Restored, Missing, Damaged };
    // The bytes of whichever of the two was usable.
    std::optional<std::string> bytes;
    Found found;
    // False when a damaged file could not be moved out of the way, and nothing restored it: saving would destroy it.
    bool mayReplace = true;
};

// Reads a kept file, or its copy where the file itself cannot be used; `usable` judges the bytes, of the copy only when
// the file will not do. Whichever of the two is not usable is set aside and made the other's equal again.
// Restorations and losses are remembered for the player.
KeptContents readKeptFile(const std::filesystem::path& path, const std::function<bool(std::string_view)>& usable);

// A file of the data folder that was damaged: restored from its copy, or lost with it.
struct Recovery {
    std::filesystem::path path;
    bool restored;
};
const std::vector<Recovery>& recoveries();

// True once a replacement in the data folder has failed in this run.
bool savingHasFailed();
// True while the file's last save waits to be saved again, since the disk refused it or one saved before it.
bool waitsToBeSaved(const std::filesystem::path& path);
// Tries again all that so waits, as one batch by the writer. True when nothing is left that could not be handed over.
bool saveUnsaved();

// Raised at a recovery and at the first failure to save, for whoever tells the player.
inline Event<> savedDataNews;

// Makes several replacements one: whenever the program is killed, the next start finds all of them or none. Until the
// batch is committed, replaceFile only gathers, for the files of the data folder; others are written at once. A batch
// inside another is a part of it. The one that closes the last one open hands what they gathered to the writer as one,
// after all that was saved before it.
class FileBatch {
public:
    FileBatch();
    FileBatch(const FileBatch&) = delete;
    ~FileBatch() { commit(); }

    // True when all that was gathered is handed to the writer; false while an outer batch is open. A failure of the
    // writer is learnt in a later frame (checkWrites), and the batch then waits, with what was handed over after it:
    // every later replaceFile tries again, together with its own file. Its journal stands until all of it has landed,
    // so the next start finds all of it or none also where the disk failed half way through.
    bool commit();

    // True while a batch is open.
    static bool gathering();

    // Completes a batch that a killed run has left half written. For the start, before the data folder is read.
    static void recover();

private:
    bool open_ = true;
};

// Raised after each single change that the writer makes to the disk, so that a test can see every state in which a
// kill could leave it: on the writer's thread, while the save that made the change waits for it.
inline Event<> diskChanged;

// Renames a file that cannot be used to NAME.damaged (.damaged-2 ...), so that its successor does not destroy it.
[[nodiscard]] bool setFileAside(const std::filesystem::path& path);

// A run on a throw-away folder need not wait for the disk. Replacing a file stays atomic either way.
void setFileSyncing(bool on);

}  // namespace engine
