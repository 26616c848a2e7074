/*
 * Loads named values from an XML file into a map and writes the whole map back after changes. A
 * change only marks the store and raises its count. The bytes go out through replaceKeptFile when
 * a caller saves, when a frame's end or beginning finds them due, or at once while write-through
 * is on. Handing bytes over clears the mark before the disk has them, so a refused write is
 * noticed through waitsToBeSaved.
 */
#include "engine/storage/preferences.h"

#include <fmt/format.h>

#include <array>
#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <tuple>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/run_state.h"
#include "engine/core/text.h"
#include "engine/core/time.h"
#include "engine/scene/application.h"
#include "engine/storage/safe_file.h"
#include "engine/storage/xml_text.h"

namespace engine {
namespace {

using Value = PreferenceStore::Value;

constexpr const char* rootName = "preferences";
// In the order of the variant's alternatives, since text() picks the name by the value's index.
// parseValue must know the same names, or stored values come back as garbled.
constexpr std::array<const char*, std::variant_size_v<Value>> typeNames{"int", "float", "string"};

std::optional<Value> parseValue(std::string_view type, std::string_view text) {
    if (type == "int") return parseNumber<int>(text);
    if (type == "float") return parseNumber<float>(text);
    if (type == "string") return std::string(text);
    return std::nullopt;
}

bool parse(std::string_view bytes, pugi::xml_document& document) {
    return engine::loadXml(document, bytes) && document.child(rootName);
}

}  // namespace

// The bytes are parsed once to choose between the file and its copy, and again by take. With
// neither usable, the map stays empty.
PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
    const KeptContents contents = readKeptFile(file_, [](std::string_view bytes) {
        pugi::xml_document document;
        return parse(bytes, document);
    });
    mayReplaceFile_ = contents.mayReplace;
    if (contents.bytes) take(*contents.bytes);
}

// Marks no change, so loading alone causes no write. Where a name occurs twice the later entry
// wins, and a garbled one is gone from the file after the next write.
void PreferenceStore::take(std::string_view bytes) {
    pugi::xml_document document;
    parse(bytes, document);
    for (const pugi::xml_node entry : document.child(rootName)) {
        const char* key = entry.attribute("name").value();
        if (auto value = parseValue(entry.name(), entry.attribute("value").value())) {
            values_.insert_or_assign(key, std::move(*value));
        } else {
            logWarning("the preference \"{}\" is garbled and takes its default", key);
        }
    }
}

// The pointer survives changes to other keys, but not the erasing of its own.
const Value* PreferenceStore::find(std::string_view key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
}

void PreferenceStore::set(std::string_view key, Value value) {
    // A value of another type counts as different: int 1 replaced by float 1 is a change.
    if (const Value* stored = find(key); stored && *stored == value) return;
    values_.insert_or_assign(std::string(key), std::move(value));
    noteChange();
}

void PreferenceStore::erase(std::string_view key) {
    if (values_.erase(std::string(key)) > 0) noteChange();
}

void PreferenceStore::eraseAll() {
    values_.clear();
    noteChange();
}

void PreferenceStore::noteChange() {
    changed_ = true;
    ++changes_;
    if (writeThrough_) saveAndWait();
}

void PreferenceStore::setWriteThrough(bool on) {
    writeThrough_ = on;
    waitForEachSave(on);
    if (on) saveAndWait();
}

// Between frames nothing waits on the disk but whoever paused or quit the game.
void PreferenceStore::saveAndWait() {
    save();
    finishWrites();
}

void PreferenceStore::saveSoon() {
    // Inside a batch the change is one of the batch's files, which are all on the disk or none (a refill of lives and
    // the coins that paid for it).
    if (Application::inFrame() && !FileBatch::gathering()) {
        dueThisFrame_ = changed_;
    } else {
        save();
    }
}

// Energy held as the int 5 becomes an element called int, with the name Energy and the value 5.
std::string PreferenceStore::text() const {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(rootName);
    for (const auto& [key, value] : values_) {
        pugi::xml_node entry = root.append_child(typeNames[value.index()]);
        entry.append_attribute("name") = key.c_str();
        entry.append_attribute("value") =
            std::visit([](const auto& held) { return fmt::to_string(held); }, value).c_str();
    }
    std::ostringstream text;
    document.save(text, "  ");
    return std::move(text).str();
}

bool PreferenceStore::save() {
    dueThisFrame_ = false;
    // What the writer failed to write is written again.
    if (!changed_ && !waitsToBeSaved(file_)) return true;
    if (!mayReplaceFile_) return false;
    // True from replaceKeptFile can mean only that the writer has the bytes, so a cleared mark
    // doesn't prove that they are on the disk.
    changed_ = !replaceKeptFile(file_, text());
    return !changed_;
}

void PreferenceStore::saveThen(std::function<void(bool saved)> then) {
    if (Application::inFrame() && !FileBatch::gathering()) {
        dueThisFrame_ = changed_;
        afterSave_.push_back(std::move(then));
        return;
    }
    if (!save()) return then(false);
    afterWrites([this, then = std::move(then)](bool written) { then(written && !waitsToBeSaved(file_)); });
}

// After a write at 10.0 seconds, a change at 10.1 waits for the first call from 10.5 on, unless
// saveSoon or saveThen made it due. While an earlier write still waits to be saved, the next time
// is 40.0 instead.
void PreferenceStore::saveIfDue(double realTime) {
    // A full disk should not fill the log as well.
    constexpr double retryInterval = 30;
    const bool due = changed_ && mayReplaceFile_ && (dueThisFrame_ || realTime >= nextSave_);
    if (due) {
        dueThisFrame_ = changed_ = false;
        nextSave_ = realTime + (waitsToBeSaved(file_) ? retryInterval : saveInterval);
        std::ignore = replaceKeptFile(file_, text());
    }
    // Callbacks stay while a change has yet to be handed over. If the file may not be replaced,
    // they go on to hear false.
    if (afterSave_.empty() || (changed_ && mayReplaceFile_)) return;
    // Written, being written, or never to be.
    const bool mayBeSaved = mayReplaceFile_;
    // The list is emptied first, so a callback that calls saveThen adds to a fresh list, not to
    // the one being walked.
    for (auto& then : std::exchange(afterSave_, {})) {
        if (!mayBeSaved) {
            then(false);
            continue;
        }
        afterWrites([this, then = std::move(then)](bool written) { then(written && !waitsToBeSaved(file_)); });
    }
}

PreferenceStore& preferences() {
    static PerRun<PreferenceStore> store(
        [] {
            Application::frameEnded.subscribe(forever(), [] {
                // Comes before checkWrites, so that callbacks passed to afterWrites here are
                // already among those it looks at.
                preferences().saveIfDue(Time::now(Clock::Real));
                checkWrites();
            });
            // For what the last handlers of the frame before left due.
            Application::frameBegan.subscribe(forever(), [] { preferences().saveIfDue(Time::now(Clock::Real)); });
            // No frame follows these, and handlers that run after ours may still have something to store.
            Application::pauseChanged.subscribe(forever(), [](bool paused) {
                preferences().setWriteThrough(paused);
                if (paused) finishWrites();
            });
            Application::quitting.subscribe(forever(), [] {
                preferences().setWriteThrough(true);
                finishWrites();
            });
            // Must precede the reading of the file: an unfinished batch may hold newer
            // preferences, which readFile then finds even before the writer has put them on the
            // disk.
            FileBatch::recover();
            return PreferenceStore(dataFolder() / "preferences.xml");
        },
        Reach::Process);
    return *store;
}

}  // namespace engine
