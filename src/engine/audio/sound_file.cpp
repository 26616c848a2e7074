/*
 * Finds a sound's file by name and works out its length from a few header bytes, without decoding
 * it. Each name is looked up on disk once, and the answer, found or not, is kept for the rest of
 * the process.
 */
#include "engine/audio/sound_file.h"

#include <fstream>
#include <map>
#include <optional>

#include "engine/core/paths.h"

namespace engine::audio {
namespace {

std::string bytesAt(const std::filesystem::path& path, std::uintmax_t offset, std::size_t count) {
    // Filled with zeros first, so bytes that cannot be read count as 0, which the callers take as
    // no length.
    std::string bytes(count, '\0');
    std::ifstream(path, std::ios::binary).seekg(offset).read(bytes.data(), count);
    return bytes;
}

float littleEndian32(std::string_view bytes) {
    std::uint32_t value = 0;
    // Starts at the highest byte: 44 AC 00 00 in hex gives 44100. Without the unsigned cast, bytes
    // above 127 could turn negative and spoil the higher bits.
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return static_cast<float>(value);
}

float waveSeconds(const std::filesystem::path& path) {
    constexpr int byteRateOffset = 28, headerSize = 44;
    const float byteRate = littleEndian32(bytesAt(path, byteRateOffset, 4));
    // Takes all after the first 44 bytes as sound: 352844 bytes at 176400 a second make 2 seconds.
    return byteRate > 0 ? (static_cast<float>(file_size(path)) - headerSize) / byteRate : 0;
}

// The last page's header counts the samples of the whole stream.
float oggSeconds(const std::filesystem::path& path) {
    constexpr int sampleRateOffset = 40, sampleCountOffset = 6;
    // An Ogg page is at most 27 + 255 + 255 * 255 bytes, so a tail of this size holds the start of
    // the last page.
    constexpr std::uintmax_t largestPage = 65307;
    const std::uintmax_t size = file_size(path), tailStart = size - std::min(size, largestPage);
    const std::size_t lastPage = bytesAt(path, tailStart, size - tailStart).rfind("OggS");
    const float sampleRate = littleEndian32(bytesAt(path, sampleRateOffset, 4));
    if (lastPage == std::string::npos || sampleRate == 0) return 0;
    return littleEndian32(bytesAt(path, tailStart + lastPage + sampleCountOffset, 4)) / sampleRate;
}

std::optional<SoundFile> lookFor(const std::string& name) {
    // The order decides: a .wav hides an .ogg of the same name.
    for (const auto& [extension, measure] : {std::pair{".wav", &waveSeconds}, std::pair{".ogg", &oggSeconds}}) {
        const std::filesystem::path path = contentFolder() / "sound" / (name + extension);
        if (is_regular_file(path)) return SoundFile{name, path, measure(path)};
    }
    return std::nullopt;
}

}  // namespace

const SoundFile* findSoundFile(std::string_view name) {
    // Map entries do not move when others are added, which keeps the returned pointers valid.
    static std::map<std::string, std::optional<SoundFile>, std::less<>> known;
    auto entry = known.find(name);
    if (entry == known.end()) entry = known.emplace(name, lookFor(std::string(name))).first;
    return entry->second ? &*entry->second : nullptr;
}

}  // namespace engine::audio
