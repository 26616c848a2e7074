#include "core/data_encryptor.h"

#include <algorithm>
#include <future>
#include <thread>
#include <vector>

#include "core/settings.h"
#include "engine/core/thread_lag.h"
#include "engine/storage/cipher.h"

namespace puffmere::DataEncryptor {

namespace cipher = engine::cipher;

std::string Encrypt(std::string_view text) { return Encrypt(text, settings().cipherKey); }

namespace {

// Whole blocks and whole Base64 groups, so that slices enciphered apart join without a seam once all but the last have
// lost their padding.
constexpr size_t sliceSize = cipher::aesBlockSize * 3 * 1024;
// Above this much, the slices are shared among threads: a veteran's level progress, enciphered again from its first
// level, is megabytes, in a frame.
constexpr size_t sharedFrom = 1 << 20;
constexpr size_t mostThreads = 3;

// Whole slices of `text` into `out`, which has room for them.
void encipherSlices(char* out, std::string_view text, const std::string& key) {
    for (; !text.empty(); text.remove_prefix(sliceSize)) {
        std::string slice = cipher::aes256EcbEncrypt(key, text.substr(0, sliceSize));
        slice.resize(sliceSize);
        const std::string encoded = cipher::toBase64(slice);
        out = std::copy(encoded.begin(), encoded.end(), out);
    }
}

}  // namespace

std::string Encrypt(std::string_view text, const std::string& key) {
    std::string result;
    EncryptInto(result, text, key);
    return result;
}

void EncryptInto(std::string& out, std::string_view text, const std::string& key) {
    // Enciphered into the room that `out` has, since fresh memory for megabytes costs more than the cipher does.
    const size_t whole = text.empty() ? 0 : (text.size() - 1) / sliceSize * sliceSize;
    const std::string last = cipher::toBase64(cipher::aes256EcbEncrypt(key, text.substr(whole)));
    const size_t start = out.size();
    out.resize(start + whole / 3 * 4 + last.size());
    char* const at = out.data() + start;
    const size_t slices = whole / sliceSize;
    const size_t threads =
        whole >= sharedFrom ? std::clamp<size_t>(std::thread::hardware_concurrency(), 1, std::min(mostThreads, slices))
                            : 1;
    const auto firstOf = [&](size_t part) { return slices * part / threads * sliceSize; };
    std::vector<std::future<void>> others;
    for (size_t part = 1; part < threads; ++part) {
        const size_t from = firstOf(part), to = firstOf(part + 1);
        others.push_back(
            std::async(std::launch::async, [out = at + from / 3 * 4, slices = text.substr(from, to - from), &key] {
                engine::lagBeforeJob();
                encipherSlices(out, slices, key);
            }));
    }
    encipherSlices(at, text.substr(0, firstOf(1)), key);
    for (std::future<void>& other : others) other.get();
    std::ranges::copy(last, at + whole / 3 * 4);
}

std::optional<std::string> Decrypt(std::string_view text) { return Decrypt(text, settings().cipherKey); }

std::optional<std::string> Decrypt(std::string_view text, const std::string& key) {
    const auto bytes = cipher::fromBase64(text);
    if (!bytes) return std::string(text);
    return cipher::aes256EcbDecrypt(key, *bytes);
}

std::string GetEncryptedString(std::string_view name) {
    std::string stored = Encrypt(name);
    std::ranges::replace(stored, '/', '#');
    return stored;
}

std::string EncryptBase64(std::string_view text) { return cipher::toBase64(text); }

std::string DecryptBase64(std::string_view text) { return cipher::fromBase64(text).value_or(std::string(text)); }

}  // namespace puffmere::DataEncryptor
