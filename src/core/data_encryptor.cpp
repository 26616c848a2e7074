#include "core/data_encryptor.h"

#include <algorithm>

#include "core/settings.h"
#include "engine/storage/cipher.h"

namespace puffmere::DataEncryptor {

namespace cipher = engine::cipher;

std::string Encrypt(std::string_view text) { return Encrypt(text, settings().cipherKey); }

std::string Encrypt(std::string_view text, const std::string& key) {
    // A slice at a time, since fresh memory for megabytes of enciphered bytes costs more than the cipher does. Slices
    // of whole blocks and whole Base64 groups join without a seam, once all but the last have lost their padding.
    constexpr size_t sliceSize = cipher::aesBlockSize * 3 * 1024;
    std::string result;
    result.reserve((text.size() + cipher::aesBlockSize + 2) / 3 * 4);
    for (; text.size() > sliceSize; text.remove_prefix(sliceSize)) {
        std::string slice = cipher::aes256EcbEncrypt(key, text.substr(0, sliceSize));
        slice.resize(sliceSize);
        result += cipher::toBase64(slice);
    }
    result += cipher::toBase64(cipher::aes256EcbEncrypt(key, text));
    return result;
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
