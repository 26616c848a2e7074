/*
 * Expands the art sheets into plain SVG trees and makes each sprite a document that carries
 * everything it refers to. readSprites loads the palette and the shared sheet, then the other
 * sheets, and describes sprites only when all are loaded, because one may use a sprite from a
 * later sheet. A Library finds what an id means, and a Linker copies the found nodes and renames
 * their ids. Nodes are handles into the expanded tree of their Sheet, so the sheets must stay
 * alive and in place until the SVG text is written. rasterise then needs only the finished Sprite.
 */
#include "pack/sprite_sheets.h"

#include <cmath>
#include <deque>

#include "pack/text.h"
#include "pack/variants.h"
#include "pack/xml_file.h"

namespace pack {
namespace {

using namespace std::string_view_literals;

// Output pixels to a design pixel, for sprites without a `scale` attribute.
constexpr double defaultScale = 2;
constexpr const char* sharedSheetName = "defs.svg";

// Files each colour under its name and, if it has one, its key, with all its attributes as fields.
// A later colour replaces an earlier one filed under the same word.
Palette readPalette(const XmlFile& file) {
    Palette palette;
    for (const pugi::xml_node colour : file.root().child("palette").children("colour")) {
        Variables fields;
        for (const pugi::xml_attribute field : colour.attributes()) fields[field.name()] = field.value();
        palette[fields["name"]] = fields;
        if (fields.contains("key")) palette[fields["key"]] = fields;
    }
    return palette;
}

// One file, with its loops unrolled and its variables filled in.
class Sheet {
public:
    // The node is in the expanded tree but the place is in the source file, so sprites unrolled
    // from one element share a place.
    struct Entry {
        pugi::xml_node node;
        std::string place;
    };

    // Only the children of the root are copied, under a new `svg` element, so attributes on a
    // sheet's own root have no effect.
    Sheet(const fs::path& path, const Palette& palette) : path(path), source_(path), palette_(palette) {
        copyChildren(source_.root(), expanded_.append_child("svg"), {});
    }

    pugi::xml_node find(const std::string& id) const {
        const auto found = ids_.find(id);
        return found == ids_.end() ? pugi::xml_node() : found->second;
    }

    const fs::path path;
    std::vector<Entry> sprites;

private:
    // Walks the source depth first. An element is copied once for each set of variables, and its
    // children are then copied with that set, so inner loops and text see the outer variables. An
    // element left with no sets disappears along with its children.
    void copyChildren(pugi::xml_node from, pugi::xml_node to, const Variables& outer) {
        for (const pugi::xml_node child : from.children()) {
            if (child.type() != pugi::node_element) {
                to.append_child(pugi::node_pcdata).set_value(at(source_.placeOf(from), [&] {
                                                                 return substitute(child.value(), outer, palette_);
                                                             }).c_str());
                continue;
            }
            const std::string place = source_.placeOf(child);
            for (const Variables& variables : at(place, [&] { return repetitions(child, outer); })) {
                copyChildren(child, at(place, [&] { return copyElement(child, to, variables); }), variables);
            }
        }
    }

    // The condition is tested for each set after the loop is unrolled, so it can use the loop's
    // own variables. If it gives 0 for one of three sets, two copies remain.
    static std::vector<Variables> repetitions(pugi::xml_node element, const Variables& outer) {
        auto all = combinations(element.attribute("for").value(), outer);
        if (const pugi::xml_attribute condition = element.attribute("if")) {
            std::erase_if(all, [&](const Variables& each) { return number(evaluate(condition.value(), each)) == 0; });
        }
        return all;
    }

    pugi::xml_node copyElement(pugi::xml_node element, pugi::xml_node parent, const Variables& variables) {
        pugi::xml_node copy = parent.append_child(element.name());
        for (const pugi::xml_attribute attribute : element.attributes()) {
            // The `sv` suffix matters: without it, == would compare the addresses of two C strings
            // and not their text.
            if (attribute.name() == "for"sv || attribute.name() == "if"sv) continue;
            copy.append_attribute(attribute.name()) = substitute(attribute.value(), variables, palette_).c_str();
        }
        // The id is read from the copy, after substitution. An element in a loop therefore needs a
        // variable in its id, or its second copy fails here.
        const std::string id = copy.attribute("id").value();
        if (!id.empty() && !ids_.emplace(id, copy).second) fail("the id '{}' is used twice in this sheet", id);
        if (copy.name() == "sprite"sv) sprites.push_back({copy, source_.placeOf(element)});
        return copy;
    }

    XmlFile source_;
    const Palette& palette_;
    pugi::xml_document expanded_;
    std::map<std::string, pugi::xml_node> ids_;
};

// The sheet goes along with the node because ids inside the node must be looked up from the sheet
// it came from.
struct Definition {
    const Sheet* sheet;
    pugi::xml_node node;
};

// All sheets, and what an id means in each.
struct Library {
    // The user's own sheet wins over the shared one, and both win over sprites elsewhere. Of the
    // other sheets only the sprites can be reached, not their gradients or other ids.
    Definition find(const Sheet& user, const std::string& id) const {
        for (const Sheet* sheet : {&user, &sheets.front()}) {
            if (const pugi::xml_node node = sheet->find(id)) return {sheet, node};
        }
        const auto sprite = sprites.find(id);
        if (sprite == sprites.end()) fail("nothing has the id '{}'", id);
        return sprite->second;
    }

    // A deque, since emplace_back leaves its elements where they are; definitions hold pointers to
    // earlier sheets while more are added.
    std::deque<Sheet> sheets;  // The shared one comes first.
    std::map<std::string, Definition> sprites;
};

// Copies a drawing into a document along with all that it refers to. The copies get fresh ids, since two sheets may
// mean different things by one.
class Linker {
public:
    Linker(const Library& library, pugi::xml_node defs) : library_(library), defs_(defs) {}

    // Makes a deep copy and turns a sprite into a plain group, as `sprite` and its settings mean
    // nothing to an SVG renderer. Links are resolved from the sheet of the definition, not from
    // that of the drawing that uses it.
    pugi::xml_node copy(const Definition& definition, pugi::xml_node parent) {
        pugi::xml_node node = parent.append_copy(definition.node);
        if (node.name() == "sprite"sv) {
            node.set_name("g");
            for (const char* setting : {"size", "slice", "scale", "origin"}) node.remove_attribute(setting);
        }
        relink(node, *definition.sheet);
        return node;
    }

private:
    void relink(pugi::xml_node node, const Sheet& sheet) {
        if (node.name() == "feDropShadow"sv) fail("feDropShadow is not drawn; use the filter #drop");
        // Inner ids go too. An element that is referred to gets its own copy in `defs`, so the one
        // in place needs no id and cannot clash.
        node.remove_attribute("id");
        for (pugi::xml_attribute attribute : node.attributes()) {
            const std::string value = attribute.value();
            if (attribute.name() == "href"sv && value.starts_with('#')) {
                attribute = ("#" + link(sheet, value.substr(1))).c_str();
            } else if (value.find(urlOpening) != value.npos) {
                attribute = relinkUrls(value, sheet).c_str();
            }
        }
        for (const pugi::xml_node child : node.children()) relink(child, sheet);
    }

    // A value may hold several references: `url(#a) url(#b)` becomes `url(#d0) url(#d1)` if these
    // are the first and `a` refers to nothing further. Each search goes on from the id just
    // written.
    std::string relinkUrls(std::string value, const Sheet& sheet) {
        for (size_t start = value.find(urlOpening); start != value.npos; start = value.find(urlOpening, start)) {
            start += urlOpening.size();
            const size_t length = value.find(')', start) - start;
            value.replace(start, length, link(sheet, value.substr(start, length)));
        }
        return value;
    }

    // Gives the new id of a definition, copying it into `defs` the first time. The entry is made
    // before the copy, so definitions that refer to each other find it and stop instead of
    // recursing forever. Iterators of a map survive the insertions made meanwhile.
    std::string link(const Sheet& user, const std::string& id) {
        const Definition definition = library_.find(user, id);
        const auto [entry, isNew] = ids_.emplace(definition.node, fmt::format("d{}", ids_.size()));
        // The id is set after copying because relink strips it.
        if (isNew) copy(definition, defs_).prepend_attribute("id") = entry->second.c_str();
        return entry->second;
    }

    static constexpr std::string_view urlOpening = "url(#";

    const Library& library_;
    pugi::xml_node defs_;
    // Keyed by node, since one id can mean different nodes in two sheets. Numbers follow the order
    // of first use and not the nodes' addresses, so the same drawing gives the same text, which is
    // its cache key.
    std::map<pugi::xml_node, std::string> ids_;
};

// One or two numbers stand for all `count`, by repetition.
std::vector<double> repeatedNumbers(pugi::xml_node node, const char* attribute, size_t count) {
    const auto given = words(node.attribute(attribute).value());
    // For four numbers, one, two or four may be given: `8 4` becomes 8 4 8 4, while three fail.
    if (given.empty() || count % given.size() != 0) fail("'{}' needs up to {} numbers", attribute, count);
    std::vector<double> values;
    values.reserve(count);
    for (size_t i = 0; i < count; ++i) values.push_back(number(given[i % given.size()]));
    return values;
}

// The origin is the centre unless `origin` is `corner`. A 33 by 20 sprite at scale 1.5 gets the
// viewBox -16.5 -10 33 20 and, with 49.5 rounded up, 50 by 30 pixels. As rounding can change the
// proportions slightly, preserveAspectRatio is off so that the drawing still fills the picture.
std::string standaloneSvg(const Library& library, const Definition& drawing, double width, double height) {
    const double scale = drawing.node.attribute("scale").as_double(defaultScale);
    const double originAt = drawing.node.attribute("origin").value() == "corner"sv ? 0 : 0.5;
    const std::string root = fmt::format(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="{}" height="{}" viewBox="{} {} {} {}" )"
        R"(preserveAspectRatio="none" font-family="Comfortaa" font-weight="bold" text-anchor="middle" )"
        R"(stroke-linejoin="round" stroke-linecap="round" color-interpolation-filters="sRGB"><defs/></svg>)",
        std::ceil(width * scale), std::ceil(height * scale), -width * originAt, -height * originAt, width, height);
    pugi::xml_document document;
    document.load_string(root.c_str());
    Linker(library, document.first_child().child("defs")).copy(drawing, document.first_child());
    return toString(document, pugi::format_raw);
}

Sprite describe(const Library& library, const Sheet& sheet, const Sheet::Entry& entry) {
    Sprite sprite;
    sprite.name = entry.node.attribute("id").value();
    if (sprite.name.empty()) fail("a sprite needs an id");
    sprite.sheet = sheet.path;
    sprite.place = entry.place;
    const auto size = repeatedNumbers(entry.node, "size", 2);
    sprite.width = size[0];
    sprite.height = size[1];
    if (sprite.width <= 0 || sprite.height <= 0) fail("the size must be above zero");
    if (entry.node.attribute("slice")) {
        const auto borders = repeatedNumbers(entry.node, "slice", 4);
        // Borders may meet but not overlap: 16 and 16 fit a width of 32, 16 and 17 do not.
        if (borders[0] + borders[2] > sprite.width || borders[1] + borders[3] > sprite.height) {
            fail("the slice borders are wider than the sprite");
        }
        sprite.slice = fmt::format("{}", fmt::join(borders, " "));
    }
    sprite.svg = standaloneSvg(library, {&sheet, entry.node}, sprite.width, sprite.height);
    return sprite;
}

}  // namespace

std::vector<Sprite> readSprites(const fs::path& artFolder) {
    const fs::path sharedPath = artFolder / sharedSheetName;
    const Palette palette = readPalette(XmlFile(sharedPath));
    Library library;
    library.sheets.emplace_back(sharedPath, palette);
    for (const fs::path& path : filesUnder(artFolder, ".svg")) {
        // Already loaded as the first sheet, which Library::find relies on.
        if (path == sharedPath) continue;
        const Sheet& sheet = library.sheets.emplace_back(path, palette);
        for (const auto& [node, place] : sheet.sprites) {
            const auto [known, isNew] = library.sprites.emplace(node.attribute("id").value(), Definition{&sheet, node});
            if (!isNew)
                fail("{}: the sprite '{}' is also in {}", place, known->first, known->second.sheet->path.string());
        }
    }

    std::vector<Sprite> sprites;
    for (const Sheet& sheet : library.sheets) {
        for (const Sheet::Entry& entry : sheet.sprites) {
            sprites.push_back(at(entry.place, [&] { return describe(library, sheet, entry); }));
            // The first part of the relative path names the atlas, so `ui/buttons.svg` and
            // `ui.svg` both go into `ui`.
            sprites.back().atlas = sheet.path.lexically_relative(artFolder).begin()->stem();
        }
    }
    return sprites;
}

fs::path rasterise(const Sprite& sprite, const Cache& cache) {
    return cache.get(sprite.svg, ".png", [&](const fs::path& png) {
        const fs::path svg = fs::path(png).replace_extension(".svg");
        writeFile(svg, sprite.svg);
        at(sprite.place, [&] { return run({"rsvg-convert", "-o", png, svg}); });
    });
}

// The side is part of the key, so each size has its own file. Width and height are both forced,
// which stretches a sprite that is not square.
fs::path rasterise(const Sprite& sprite, const Cache& cache, int side) {
    return cache.get(fmt::format("{}\n{}", sprite.svg, side), ".png", [&](const fs::path& png) {
        const fs::path svg = fs::path(png).replace_extension(".svg");
        writeFile(svg, sprite.svg);
        const std::string pixels = std::to_string(side);
        at(sprite.place, [&] { return run({"rsvg-convert", "-w", pixels, "-h", pixels, "-o", png, svg}); });
    });
}

}  // namespace pack
