// Cipher, digest and Base64 primitives. Bytes travel in strings.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine::cipher {

inline constexpr size_t aesBlockSize = 16;
inline constexpr size_t aes256KeySize = 32;

// AES-256 in ECB mode with PKCS#7 padding. A key of another size throws std::invalid_argument.
std::string aes256EcbEncrypt(std::string_view key, std::string_view plain);
// Nothing when the length or the padding shows that this key did not make these bytes.
std::optional<std::string> aes256EcbDecrypt(std::string_view key, std::string_view enciphered);

// The standard alphabet, padded, on one line.
std::string toBase64(std::string_view bytes);
// Skips white space; nothing when the rest is not Base64.
std::optional<std::string> fromBase64(std::string_view text);

std::string sha256(std::string_view bytes);
std::string hmacSha256(std::string_view key, std::string_view bytes);
std::string md5(std::string_view bytes);
std::string toHex(std::string_view bytes);

}  // namespace engine::cipher
