/*
 * Fills a text's placeholders one key after another, so a later key is also found inside values
 * put in earlier.
 */
#include "locale/text_formation.h"

namespace puffmere {

std::string applyFormations(std::string text, const std::vector<TextFormation>& replacements) {
    for (const auto& [key, value] : replacements) {
        if (key.empty()) continue;
        // The search resumes behind the inserted value, so a value that contains its own key
        // cannot loop forever.
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
            text.replace(at, key.size(), value);
    }
    return text;
}

}  // namespace puffmere
