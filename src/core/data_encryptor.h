// The cipher of the saved files and of the names under which downloads are stored. The same text always gives the
// same result, which is how a stored name is found again.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace puffmere::DataEncryptor {

// Base64 text.
std::string Encrypt(std::string_view text);
// The same with a key of the caller's, for a thread that must not read the settings.
std::string Encrypt(std::string_view text, const std::string& key);
// The same appended to `out`, whose room is taken again where it has it.
void EncryptInto(std::string& out, std::string_view text, const std::string& key);
// Text that is not Base64 comes back unchanged, so a file of plain XML loads. Nothing for Base64 of another origin.
std::optional<std::string> Decrypt(std::string_view text);
// The same with a key of the caller's, for a thread that must not read the settings.
std::optional<std::string> Decrypt(std::string_view text, const std::string& key);

// The name under which a file or folder is stored.
std::string GetEncryptedString(std::string_view name);

std::string EncryptBase64(std::string_view text);
std::string DecryptBase64(std::string_view text);

}  // namespace puffmere::DataEncryptor
