// Finds the built sounds by name, and knows their lengths without a device or a decoder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine::audio {

struct SoundFile {
    std::string name;
    std::filesystem::path path;
    float seconds = 0;
};

// Null if there is none. The result stays valid.
const SoundFile* findSoundFile(std::string_view name);

}  // namespace engine::audio
