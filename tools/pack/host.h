// What the asset build asks of the machine: files, other programs and its cores.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pack {

namespace fs = std::filesystem;

std::string readFile(const fs::path& file);
void writeFile(const fs::path& file, std::string_view bytes);

// The files at or below `root`, sorted; only those with the extension, if one is given.
std::vector<fs::path> filesUnder(const fs::path& root, std::string_view extension = {});

// Runs a program, without a shell, and returns what it printed. Throws with that if it fails.
std::string run(const std::vector<std::string>& command);

// Calls `job` for 0 to count - 1 on all cores, then throws the failures, if any, as one.
void inParallel(size_t count, const std::function<void(size_t)>& job);

// A fresh folder that is removed with its contents when this goes.
class ScratchFolder {
public:
    explicit ScratchFolder(const fs::path& parent = fs::temp_directory_path());
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    fs::path operator/(const fs::path& name) const { return path_ / name; }

private:
    fs::path path_;
};

}  // namespace pack
