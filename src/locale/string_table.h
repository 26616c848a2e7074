// One language's texts, by id.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "locale/locales.h"

namespace puffmere {

class StringTable {
public:
    struct Entry {
        std::string text;
        // Multiplies the size of a text in the world.
        float ScaleFactor = 1;
        // A counted text's other forms, by `pluralFormNames`; empty where the text serves.
        std::array<std::string, pluralFormNames.size()> forms;

        const std::string& counted(PluralForm form) const;
    };

    // Nothing for text that is not XML. Of two entries with one id the first counts; one without an id does not.
    static std::optional<StringTable> parse(std::string_view xml);
    // Read once. English stands in for a table that cannot be read.
    static const StringTable& of(Locales locale);

    // Null also for an entry whose text is empty.
    const Entry* find(std::string_view id) const;

private:
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace puffmere
