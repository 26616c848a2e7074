#include "engine/render/atlas.h"

#include <pugixml.hpp>

#include "engine/core/log.h"
#include "engine/core/paths.h"

namespace engine::atlas {
namespace {

struct Index {
    std::map<std::string, SpriteFrame, std::less<>> frames;
    std::vector<std::filesystem::path> pages;
};

SpriteFrame readFrame(const pugi::xml_node& sprite, TextureId page) {
    const auto pair = [&](const char* x, const char* y) {
        return Vec2(sprite.attribute(x).as_float(), sprite.attribute(y).as_float());
    };
    const Vec2 corner = pair("x", "y");
    SpriteFrame frame{
        sprite.attribute("name").value(), page, {corner, corner + pair("w", "h")}, pair("width", "height")};
    parseValue(sprite.attribute("slice").as_string("0"), frame.slice);
    return frame;
}

Index readIndex() {
    const std::filesystem::path folder = contentFolder() / "atlases";
    pugi::xml_document document;
    if (!document.load_file((folder / "index.xml").c_str())) logWarning("no atlases in {}", folder.string());
    Index index;
    for (const pugi::xml_node& page : document.document_element().children("page")) {
        for (const pugi::xml_node& sprite : page.children("sprite")) {
            const SpriteFrame frame = readFrame(sprite, static_cast<TextureId>(index.pages.size()));
            index.frames.emplace(frame.name, frame);
        }
        index.pages.push_back(folder / page.attribute("file").value());
    }
    return index;
}

Index& index() {
    static Index index = readIndex();
    return index;
}

}  // namespace

const SpriteFrame* find(std::string_view name) {
    const auto found = index().frames.find(name);
    return found != index().frames.end() ? &found->second : nullptr;
}

const SpriteFrame* require(std::string_view name, const Markup* origin) {
    if (name.empty()) return nullptr;
    if (const SpriteFrame* frame = find(name)) return frame;
    const std::string complaint = fmt::format("there is no sprite \"{}\"", name);
    origin ? origin->complain(complaint) : reportError("{}", complaint);
    return nullptr;
}

void define(SpriteFrame frame) { index().frames[frame.name] = frame; }

int pageCount() { return static_cast<int>(index().pages.size()); }

const std::filesystem::path& pageFile(TextureId page) { return index().pages.at(page); }

}  // namespace engine::atlas
