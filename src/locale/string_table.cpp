/*
 * Reads one language's strings from an XML file in the content folder and keeps the finished table
 * for the rest of the run. Callers enter through `of`, which has `load` pick the file and hand its
 * bytes to `parse`. Lookups then go through `find`, and a text that depends on a number through
 * `counted` on the entry found.
 */
#include "locale/string_table.h"

#include <fstream>
#include <pugixml.hpp>

#include "engine/core/paths.h"
#include "engine/storage/xml_text.h"
#include "prelude/parse.h"
#include "prelude/prelude.h"

namespace puffmere {
namespace {

std::optional<StringTable> load(Locales locale) {
    std::string suffix(languageOf(locale).code);
    // File names carry the code in capitals, so ZHsi reads Strings-ZHSI.xml.
    for (char& letter : suffix) letter = static_cast<char>(std::toupper(letter));
    const auto path = contentFolder() / "Locales" / ("Strings-" + suffix + ".xml");
    std::ifstream file(path, std::ios::binary);
    auto table = StringTable::parse(std::string(std::istreambuf_iterator<char>(file), {}));
    if (!table) reportError("cannot read {}", path.string());
    return table;
}

}  // namespace

std::optional<StringTable> StringTable::parse(std::string_view xml) {
    pugi::xml_document document;
    if (!engine::loadXml(document, xml)) return std::nullopt;
    StringTable table;
    for (const pugi::xpath_node& found : document.select_nodes("//string[@name]")) {
        const pugi::xml_node node = found.node();
        const float factor = TryParseFloat(node.attribute("ScaleFactor").value(), 1);
        Entry entry{node.text().get(), factor > 0 ? factor : 1};
        for (std::size_t form = 0; form < pluralFormNames.size(); ++form)
            entry.forms[form] = node.attribute(pluralFormNames[form]).value();
        table.entries_.emplace(node.attribute("name").value(), std::move(entry));
    }
    return table;
}

const StringTable& StringTable::of(Locales locale) {
    static std::array<std::optional<StringTable>, totalLanguage> tables;
    auto& table = tables.at(static_cast<size_t>(locale));
    if (!table) table = load(locale);
    if (!table) table = locale == Locales::EN ? StringTable() : of(Locales::EN);
    return *table;
}

const std::string& StringTable::Entry::counted(PluralForm form) const {
    const auto at = static_cast<std::size_t>(form);
    // `other` has index 3, past the three stored forms, and so takes the plain text, as does a
    // form left empty.
    return at < forms.size() && !forms[at].empty() ? forms[at] : text;
}

const StringTable::Entry* StringTable::find(std::string_view id) const {
    const auto found = entries_.find(id);
    return found == entries_.end() || found->second.text.empty() ? nullptr : &found->second;
}

}  // namespace puffmere
