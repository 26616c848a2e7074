/*
 * Wraps OpenSSL's AES, digests and HMAC, and adds Base64 and hexadecimal text, all on strings used
 * as plain byte buffers. Both AES calls go through one helper that differs only in direction, and
 * the two digests share another. Results that depend on the data, as in decrypting or decoding,
 * come back empty on failure, while a wrong key size or a library that fails to work throws.
 * Digests and HMACs are raw bytes, which toHex can turn into text.
 */
#include "engine/storage/cipher.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace engine::cipher {
namespace {

// The values are those that EVP_CipherInit_ex expects for its direction, so they must not change.
enum class Direction { Decrypt = 0, Encrypt = 1 };

const unsigned char* input(std::string_view bytes) { return reinterpret_cast<const unsigned char*>(bytes.data()); }
unsigned char* output(std::string& bytes) { return reinterpret_cast<unsigned char*>(bytes.data()); }
// OpenSSL takes these lengths as int, so inputs must stay below 2 GiB.
int length(std::string_view bytes) { return static_cast<int>(bytes.size()); }

std::optional<std::string> aes256Ecb(Direction direction, std::string_view key, std::string_view bytes) {
    if (key.size() != aes256KeySize) throw std::invalid_argument("an AES-256 key has 32 bytes");

    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  EVP_CIPHER_CTX_free);
    // Padding adds up to one block. Encrypting 20 bytes reserves 36, of which the update fills 16
    // and the final call 16 more, and the resize below trims the result to 32.
    std::string result(bytes.size() + aesBlockSize, '\0');
    int body = 0;
    int tail = 0;
    // Fetched once: the library looks the cipher up anew at every start otherwise, which a launch pays for each file.
    static EVP_CIPHER* const cipher = EVP_CIPHER_fetch(nullptr, "AES-256-ECB", nullptr);
    // The chain stops at the first step that fails. In decrypting, the final call checks the
    // length and the padding, not what the bytes say.
    const bool done =
        context && cipher &&
        EVP_CipherInit_ex(context.get(), cipher, nullptr, input(key), nullptr, static_cast<int>(direction)) &&
        EVP_CipherUpdate(context.get(), output(result), &body, input(bytes), length(bytes)) &&
        EVP_CipherFinal_ex(context.get(), output(result) + body, &tail);
    if (!done) return std::nullopt;
    result.resize(static_cast<size_t>(body) + static_cast<size_t>(tail));
    return result;
}

// All negative, so that one sign test tells them from a digit's value of 0 to 63.
constexpr signed char invalid = -1, skipped = -2, padding = -3;

std::string digest(const EVP_MD* kind, std::string_view bytes) {
    std::string result(static_cast<size_t>(EVP_MD_get_size(kind)), '\0');
    if (!EVP_Digest(bytes.data(), bytes.size(), output(result), nullptr, kind, nullptr)) {
        throw std::runtime_error("the digest is not available");
    }
    return result;
}

}  // namespace

std::string aes256EcbEncrypt(std::string_view key, std::string_view plain) {
    // Encrypting has no wrong input to report once the key's size is right, so a failure in the
    // library throws from value().
    return aes256Ecb(Direction::Encrypt, key, plain).value();
}

std::optional<std::string> aes256EcbDecrypt(std::string_view key, std::string_view enciphered) {
    return aes256Ecb(Direction::Decrypt, key, enciphered);
}

std::string toBase64(std::string_view bytes) {
    // Four characters for every three bytes begun: 4 bytes take 8. The encoder also writes a
    // closing zero, which lands on the string's own terminator.
    std::string text((bytes.size() + 2) / 3 * 4, '\0');
    EVP_EncodeBlock(output(text), input(bytes), length(bytes));
    return text;
}

// A table of its own, since the library's decoder spends more on a saved file of some megabytes than all the rest
// of reading it does.
std::optional<std::string> fromBase64(std::string_view text) {
    static const std::array<signed char, 256> values = [] {
        constexpr std::string_view digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::array<signed char, 256> table;
        table.fill(invalid);
        for (size_t i = 0; i < digits.size(); ++i)
            table[static_cast<unsigned char>(digits[i])] = static_cast<signed char>(i);
        for (const char space : {' ', '\t', '\r', '\n'}) table[static_cast<unsigned char>(space)] = skipped;
        table['='] = padding;
        return table;
    }();

    const auto valueAt = [&](size_t i) -> int { return values[static_cast<unsigned char>(text[i])]; };
    // Room enough, since three bytes out need at least four characters in. Spaces and padding only
    // leave some of it unused, which the last resize cuts off.
    std::string bytes(text.size() / 4 * 3, '\0');
    char* out = bytes.data();
    std::uint32_t group = 0;
    int count = 0;  // of the group's characters
    int pads = 0;   // once a group has had padding, nothing but spaces may follow it
    for (size_t i = 0; i < text.size(); ++i) {
        if (count == 0 && pads == 0 && i + 4 <= text.size()) {
            // Most groups are four digits in a row.
            const int a = valueAt(i), b = valueAt(i + 1), c = valueAt(i + 2), d = valueAt(i + 3);
            // A single negative value makes the whole OR negative, and the group then goes through
            // the slower path below.
            if ((a | b | c | d) >= 0) {
                // "TWFu" gives 19, 22, 5 and 46, which join to 0x4D616E, the bytes of "Man".
                group = static_cast<std::uint32_t>(a << 18 | b << 12 | c << 6 | d);
                *out++ = static_cast<char>(group >> 16);
                *out++ = static_cast<char>(group >> 8);
                *out++ = static_cast<char>(group);
                // The loop's own increment passes the fourth character.
                i += 3;
                continue;
            }
        }
        const int value = valueAt(i);
        if (value == skipped) continue;
        // Padding may stand only third or fourth in a group, and no digit may follow it.
        if (value == invalid || (value == padding ? count < 2 : pads > 0)) return std::nullopt;
        if (value == padding) ++pads;
        // Padding shifts in zeros. Bits of earlier groups need no clearing, as the casts to char
        // below drop them.
        group = group << 6 | static_cast<std::uint32_t>(std::max(value, 0));
        if (++count < 4) continue;
        const char three[] = {static_cast<char>(group >> 16), static_cast<char>(group >> 8), static_cast<char>(group)};
        // "TQ==" has two pads, so just one byte, "M", is written.
        out = std::copy_n(three, 3 - pads, out);
        count = 0;
    }
    // A group cut short is refused, so text without its padding, such as "TQ", gives nothing.
    // Empty text gives empty bytes.
    if (count != 0) return std::nullopt;
    bytes.resize(static_cast<size_t>(out - bytes.data()));
    return bytes;
}

std::string sha256(std::string_view bytes) { return digest(EVP_sha256(), bytes); }

std::string md5(std::string_view bytes) { return digest(EVP_md5(), bytes); }

std::string hmacSha256(std::string_view key, std::string_view bytes) {
    std::string result(static_cast<size_t>(EVP_MD_get_size(EVP_sha256())), '\0');
    if (!HMAC(EVP_sha256(), key.data(), length(key), input(bytes), bytes.size(), output(result), nullptr)) {
        throw std::runtime_error("HMAC is not available");
    }
    return result;
}

std::string toHex(std::string_view bytes) {
    constexpr std::string_view digits = "0123456789abcdef";
    std::string text;
    // Unsigned bytes keep both indexes within 0 to 15: 200 gives 12 and 8, written "c8".
    for (const unsigned char byte : bytes) {
        text += digits[byte / 16];
        text += digits[byte % 16];
    }
    return text;
}

}  // namespace engine::cipher
