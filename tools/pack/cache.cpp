/*
 * Keeps made files and folders under a hash of what they were made from. An entry is never
 * updated: a different recipe gets a different name.
 */
#include "pack/cache.h"

#include <openssl/sha.h>

#include <array>

#include "pack/text.h"

namespace pack {

std::string hashOf(std::string_view bytes) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest.data());
    // Half of the digest, 16 bytes, gives a name of 32 hexadecimal digits.
    return fmt::format("{:02x}", fmt::join(digest.begin(), digest.begin() + digest.size() / 2, ""));
}

Cache Cache::ofUser() {
    // A variable that is set but empty counts as unset.
    if (const char* caches = std::getenv("XDG_CACHE_HOME"); caches && *caches) {
        return Cache(fs::path(caches) / "puffmere");
    }
    if (const char* home = std::getenv("HOME"); home && *home) return Cache(fs::path(home) / ".cache/puffmere");
    return Cache(fs::absolute("asset-cache"));
}

fs::path Cache::get(std::string_view recipe, std::string_view extension,
                    const std::function<void(const fs::path&)>& make) const {
    const fs::path entry = folder_ / hashOf(recipe).append(extension);
    if (fs::exists(entry)) return entry;

    const ScratchFolder scratch(folder_);
    // The entry gets its real name only after make has returned, so a build that breaks off leaves
    // no half-made entry to be found later.
    const fs::path draft = scratch / entry.filename();
    make(draft);
    std::error_code error;
    fs::rename(draft, entry, error);
    // A folder cannot replace the one that another build finished first, which is as good.
    if (error && !fs::exists(entry)) fail("cannot write {}: {}", entry.string(), error.message());
    return entry;
}

fs::path Cache::store(std::string_view bytes) const {
    // The content is its own recipe, so equal bytes share one entry.
    return get(bytes, ".bytes", [&](const fs::path& file) { writeFile(file, bytes); });
}

}  // namespace pack
