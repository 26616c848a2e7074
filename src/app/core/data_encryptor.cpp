/*
 * Encrypts text with AES-256 under the settings' key and writes the result as Base64, or reads it
 * back. The last two functions use Base64 alone.
 */
#include "app/core/data_encryptor.h"

#include <algorithm>

#include "app/core/settings.h"
#include "engine/storage/cipher.h"

namespace puffmere::DataEncryptor {

namespace cipher = engine::cipher;

std::string Encrypt(std::string_view text) {
    return cipher::toBase64(cipher::aes256EcbEncrypt(settings().cipherKey, text));
}

std::optional<std::string> Decrypt(std::string_view text) {
    const auto bytes = cipher::fromBase64(text);
    // Text that is not Base64 is returned as it came, not as a failure.
    if (!bytes) return std::string(text);
    return cipher::aes256EcbDecrypt(settings().cipherKey, *bytes);
}

std::string GetEncryptedString(std::string_view name) {
    std::string stored = Encrypt(name);
    // '#' is outside the Base64 alphabet, so different results stay different. Decrypt does not
    // turn it back.
    std::ranges::replace(stored, '/', '#');
    return stored;
}

std::string EncryptBase64(std::string_view text) { return cipher::toBase64(text); }

std::string DecryptBase64(std::string_view text) { return cipher::fromBase64(text).value_or(std::string(text)); }

}  // namespace puffmere::DataEncryptor
