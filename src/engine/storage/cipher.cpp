#include "engine/storage/cipher.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <memory>
#include <stdexcept>

namespace engine::cipher {
namespace {

enum class Direction { Decrypt = 0, Encrypt = 1 };

const unsigned char* input(std::string_view bytes) { return reinterpret_cast<const unsigned char*>(bytes.data()); }
unsigned char* output(std::string& bytes) { return reinterpret_cast<unsigned char*>(bytes.data()); }
int length(std::string_view bytes) { return static_cast<int>(bytes.size()); }

std::optional<std::string> aes256Ecb(Direction direction, std::string_view key, std::string_view bytes) {
    if (key.size() != aes256KeySize) throw std::invalid_argument("an AES-256 key has 32 bytes");

    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  EVP_CIPHER_CTX_free);
    std::string result(bytes.size() + aesBlockSize, '\0');
    int body = 0;
    int tail = 0;
    const bool done = context &&
                      EVP_CipherInit_ex(context.get(), EVP_aes_256_ecb(), nullptr, input(key), nullptr,
                                        static_cast<int>(direction)) &&
                      EVP_CipherUpdate(context.get(), output(result), &body, input(bytes), length(bytes)) &&
                      EVP_CipherFinal_ex(context.get(), output(result) + body, &tail);
    if (!done) return std::nullopt;
    result.resize(static_cast<size_t>(body) + static_cast<size_t>(tail));
    return result;
}

std::string digest(const EVP_MD* kind, std::string_view bytes) {
    std::string result(static_cast<size_t>(EVP_MD_get_size(kind)), '\0');
    if (!EVP_Digest(bytes.data(), bytes.size(), output(result), nullptr, kind, nullptr)) {
        throw std::runtime_error("the digest is not available");
    }
    return result;
}

}  // namespace

std::string aes256EcbEncrypt(std::string_view key, std::string_view plain) {
    return aes256Ecb(Direction::Encrypt, key, plain).value();
}

std::optional<std::string> aes256EcbDecrypt(std::string_view key, std::string_view enciphered) {
    return aes256Ecb(Direction::Decrypt, key, enciphered);
}

std::string toBase64(std::string_view bytes) {
    std::string text((bytes.size() + 2) / 3 * 4, '\0');
    EVP_EncodeBlock(output(text), input(bytes), length(bytes));
    return text;
}

std::optional<std::string> fromBase64(std::string_view text) {
    // The decoder would take a dash for the end of its input and report success.
    if (text.find('-') != std::string_view::npos) return std::nullopt;
    if (text.empty()) return std::string();

    const std::unique_ptr<EVP_ENCODE_CTX, decltype(&EVP_ENCODE_CTX_free)> context(EVP_ENCODE_CTX_new(),
                                                                                  EVP_ENCODE_CTX_free);
    if (!context) return std::nullopt;
    EVP_DecodeInit(context.get());
    std::string bytes(text.size(), '\0');
    int body = 0;
    int tail = 0;
    if (EVP_DecodeUpdate(context.get(), output(bytes), &body, input(text), length(text)) < 0 ||
        EVP_DecodeFinal(context.get(), output(bytes) + body, &tail) < 0) {
        return std::nullopt;
    }
    bytes.resize(static_cast<size_t>(body) + static_cast<size_t>(tail));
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
    for (const unsigned char byte : bytes) {
        text += digits[byte / 16];
        text += digits[byte % 16];
    }
    return text;
}

}  // namespace engine::cipher
