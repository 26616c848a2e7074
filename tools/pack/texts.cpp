// Merges the small text files of each language into its one string table.
#include <algorithm>

#include "pack/steps.h"
#include "pack/text.h"
#include "pack/xml_file.h"

namespace pack {
namespace {

std::string tableOf(const fs::path& languageFolder) {
    pugi::xml_document table;
    pugi::xml_node root = table.append_child("strings");
    std::map<std::string, std::string> places;
    for (const fs::path& path : filesUnder(languageFolder, ".xml")) {
        const XmlFile file(path);
        for (const pugi::xpath_node& found : file.root().select_nodes("//string")) {
            const std::string place = file.placeOf(found.node());
            const std::string id = found.node().attribute("name").value();
            if (id.empty()) fail("{}: a string needs a name", place);
            const auto [known, isNew] = places.emplace(id, place);
            if (!isNew) fail("{}: the text '{}' is also at {}", place, id, known->second);

            pugi::xml_node entry = root.append_copy(found.node());
            if (!entry.attribute("ScaleFactor")) entry.append_attribute("ScaleFactor") = 1;
            at(place, [&] { return number(entry.attribute("ScaleFactor").value()); });
        }
    }
    return toString(table);
}

}  // namespace

Products mergeTexts(const fs::path& localesFolder, const Cache& cache) {
    Products products;
    if (!fs::exists(localesFolder)) return products;
    for (const fs::directory_entry& language : fs::directory_iterator(localesFolder)) {
        if (!language.is_directory()) continue;
        std::string code = language.path().filename();
        std::ranges::transform(code, code.begin(), [](unsigned char letter) { return std::toupper(letter); });
        products[fmt::format("Strings-{}.xml", code)] = cache.store(tableOf(language));
    }
    return products;
}

}  // namespace pack
