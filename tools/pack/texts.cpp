// Merges the small text files of each language into its one string table.
#include <algorithm>

#include "pack/steps.h"
#include "pack/text.h"
#include "pack/xml_file.h"

namespace pack {
namespace {

// The strings of one language. The document owns the nodes and `root_` is only a handle into it,
// so the document is declared first. `places_` remembers where each name was first read, which
// serves both the duplicate check and the search for gaps.
class Table {
public:
    explicit Table(const fs::path& languageFolder) : root_(document_.append_child("strings")) {
        for (const fs::path& path : filesUnder(languageFolder, ".xml")) {
            const XmlFile file(path);
            for (const pugi::xpath_node& found : file.root().select_nodes("//string")) {
                const std::string place = file.placeOf(found.node());
                at(place, [&] { add(found.node(), place); });
            }
        }
    }

    // The game shows nothing for a text that its table lacks, and English is better than nothing.
    void fillFrom(const Table& english) {
        // Copied names do not enter `places_`, so a second call would append them again. For the
        // English table itself nothing is missing and nothing is added.
        for (const pugi::xml_node entry : english.root_.children()) {
            if (places_.contains(entry.attribute("name").value())) continue;
            root_.append_copy(entry).append_attribute("untranslated") = true;
        }
    }

    std::string xml() const { return toString(document_); }

private:
    void add(pugi::xml_node source, const std::string& place) {
        const std::string id = source.attribute("name").value();
        if (id.empty()) fail("a string needs a name");
        // emplace leaves an existing entry alone, so on a duplicate `known` still holds the place
        // of the first one, and the message names both places: this one comes from at().
        const auto [known, isNew] = places_.emplace(id, place);
        if (!isNew) fail("the text '{}' is also at {}", id, known->second);

        pugi::xml_node entry = root_.append_copy(source);
        // An absent ScaleFactor becomes 1, so each entry of the table carries one. The check then
        // runs on the copy and also stops 0, -1 or a value that is no number.
        if (!entry.attribute("ScaleFactor")) entry.append_attribute("ScaleFactor") = 1;
        if (number(entry.attribute("ScaleFactor").value()) <= 0) fail("the ScaleFactor must be above zero");
    }

    pugi::xml_document document_;
    pugi::xml_node root_;
    std::map<std::string, std::string> places_;
};

std::string upperCase(std::string text) {
    // toupper is undefined for negative values, hence the unsigned letter.
    std::ranges::transform(text, text.begin(), [](unsigned char letter) { return std::toupper(letter); });
    return text;
}

}  // namespace

// Folders are checked against the list before any table is read, so a language folder missing from
// languages.txt stops the build instead of being left out unnoticed. The English table is loaded
// once up front, because each language has to be filled from it before its XML is stored.
Products mergeTexts(const fs::path& localesFolder, const Cache& cache) {
    const auto codes = words(readFile(localesFolder / "languages.txt"));
    for (const fs::directory_entry& entry : fs::directory_iterator(localesFolder)) {
        if (entry.is_directory() && std::ranges::count(codes, entry.path().filename().string()) == 0) {
            fail("{}: languages.txt has no such language", entry.path().string());
        }
    }

    const Table english(localesFolder / "EN");
    Products products;
    for (const std::string& code : codes) {
        Table table(localesFolder / code);
        table.fillFrom(english);
        products[fmt::format("Strings-{}.xml", upperCase(code))] = cache.store(table.xml());
    }
    return products;
}

}  // namespace pack
