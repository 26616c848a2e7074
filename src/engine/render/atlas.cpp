/*
 * Keeps the index of sprites by name, read from the content folder when first asked for. A page's
 * number is its place in the list of pages. Sprites added at run time go through added, which
 * notes the built frame that each one hides, so that the start of a new process can put the built
 * index back without reading it again. It is read anew if the content folder has changed by then.
 */
#include "engine/render/atlas.h"

#include <fstream>
#include <pugixml.hpp>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/run_state.h"
#include "engine/storage/safe_file.h"
#include "engine/storage/xml_text.h"

namespace engine::atlas {
namespace {

struct Index {
    // A map leaves its nodes where they are, so the pointers given out by find outlast later
    // additions.
    std::map<std::string, SpriteFrame, std::less<>> frames;
    std::vector<std::filesystem::path> pages;
    std::vector<TextureId> roundPages;
    // What was added beside the built atlases: their page count, and each added name's built frame if it had one.
    std::filesystem::path folder;
    size_t builtPages = 0;
    std::map<std::string, std::optional<SpriteFrame>, std::less<>> replaced;
};

SpriteFrame readFrame(const pugi::xml_node& sprite, TextureId page) {
    const auto pair = [&](const char* x, const char* y) {
        return Vec2(sprite.attribute(x).as_float(), sprite.attribute(y).as_float());
    };
    const Vec2 corner = pair("x", "y");
    SpriteFrame frame{
        sprite.attribute("name").value(), page, {corner, corner + pair("w", "h")}, pair("width", "height")};
    parseValue(sprite.attribute("slice").as_string("0"), frame.slice);
    // The packer gives them in texture pixels from the sprite's top left.
    const Vec2 texels = frame.texels.size();
    // Turns texture pixels counted downwards into shares counted upwards: in a sprite of 200 by
    // 100, the texel (50, 25) becomes (0.25, 0.75).
    const auto share = [&](Vec2 texel) { return Vec2(texel.x / texels.x, 1 - texel.y / texels.y); };
    if (std::vector<float> numbers; parseValue(sprite.attribute("outline").value(), numbers)) {
        for (size_t i = 0; i + 1 < numbers.size(); i += 2) frame.outline.push_back(share({numbers[i], numbers[i + 1]}));
    }
    for (std::string_view rest = sprite.attribute("pieces").value(); !rest.empty();) {
        const size_t end = std::min(rest.find('|'), rest.size());
        std::vector<float> numbers;
        // Six numbers are three corners, the fewest that enclose anything; a shorter piece is
        // dropped.
        if (parseValue(rest.substr(0, end), numbers) && numbers.size() >= 6) {
            std::vector<Vec2>& piece = frame.pieces.emplace_back();
            for (size_t i = 0; i + 1 < numbers.size(); i += 2) piece.push_back(share({numbers[i], numbers[i + 1]}));
        }
        // The last piece has no bar after it, so the step is cut to what remains; remove_prefix
        // must not go past the end.
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    if (std::vector<float> numbers; parseValue(sprite.attribute("fades").value(), numbers)) {
        for (size_t i = 0; i + 2 < numbers.size(); i += 3)
            frame.fades.push_back({numbers[i], numbers[i + 1], numbers[i + 2]});
    }
    frame.steepest = sprite.attribute("steepest").as_float(frame.steepest);
    if (Vec4 box; parseValue(sprite.attribute("opaque").as_string(""), box)) {
        // The box comes as left, top, right, bottom. The flip makes its bottom the lower corner:
        // 10 20 90 70 in a sprite of 100 by 100 gives (0.1, 0.3) to (0.9, 0.8).
        frame.opaque = {share({box[0], box[3]}), share({box[2], box[1]})};
    }
    return frame;
}

Index readIndex() {
    const std::filesystem::path folder = contentFolder() / "atlases";
    pugi::xml_document document;
    const std::optional<std::string> text = readFile(folder / "index.xml");
    // Without a readable file the index is still made, just empty, so the warning comes once and
    // not at every lookup.
    if (!text || !loadXml(document, *text)) logWarning("no atlases in {}", folder.string());
    Index index;
    index.folder = contentFolder();
    for (const pugi::xml_node& page : document.document_element().children("page")) {
        for (const pugi::xml_node& sprite : page.children("sprite")) {
            const SpriteFrame frame = readFrame(sprite, static_cast<TextureId>(index.pages.size()));
            // Of two sprites with the same name the first stays, as emplace does not overwrite.
            index.frames.emplace(frame.name, frame);
        }
        index.pages.push_back(folder / page.attribute("file").value());
    }
    index.builtPages = index.pages.size();
    return index;
}

std::optional<Index> read;
// The content folder that it was read from, once a new process may have chosen another.
std::optional<std::filesystem::path> readFrom;

Index& index() {
    if (readFrom) {
        // The folder is compared at the first use after a start over, not at the start over
        // itself, when the new one may not be chosen yet.
        if (*readFrom != contentFolder()) read.reset();
        readFrom.reset();
    }
    if (!read) read = readIndex();
    return *read;
}

// The pictures of the device's files and the tests' sprites go with the process that added them, as the renderer's
// pages do; the built index is kept while the content stays.
const StartsOver addedStartOver{
    [] {
        if (!read) return;
        for (auto& [name, built] : read->replaced) {
            if (built)
                read->frames[name] = std::move(*built);
            else
                read->frames.erase(name);
        }
        read->replaced.clear();
        // Cutting the list back frees the added pages' numbers for the next additions, so the
        // round pages among them must be forgotten too.
        read->pages.resize(read->builtPages);
        std::erase_if(read->roundPages, [](TextureId page) { return static_cast<size_t>(page) >= read->builtPages; });
        readFrom = read->folder;
    },
    Reach::Process};

SpriteFrame& added(Index& all, std::string_view name) {
    // Noted at the first addition of a name only. A second one would otherwise record the first as
    // the built frame, and that would be put back later.
    if (!all.replaced.contains(name)) {
        const auto built = all.frames.find(name);
        all.replaced.emplace(name, built != all.frames.end() ? std::optional(built->second) : std::nullopt);
    }
    return all.frames[std::string(name)];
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

// The move is just a cast until the assignment runs, so the name is still there when added reads
// it.
void define(SpriteFrame frame) { added(index(), frame.name) = std::move(frame); }

namespace {

// The bytes 0x01 0x90 give 1 * 256 + 144 = 400.
unsigned bigEndian(const unsigned char* bytes, int count) {
    unsigned value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
    return value;
}

// The width and height that a PNG's header or a JPEG's frame marker gives.
std::optional<Vec2> pictureSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    constexpr unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() >= 24 && std::equal(std::begin(png), std::end(png), bytes.begin()))
        return Vec2(bigEndian(&bytes[16], 4), bigEndian(&bytes[20], 4));
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return std::nullopt;
    // Walks a JPEG's segments. Each has two marker bytes and then a length that counts its own two
    // bytes, so a length of 16 means a step of 18.
    for (size_t at = 2; at + 9 < bytes.size();) {
        if (bytes[at] != 0xFF) return std::nullopt;
        const unsigned char marker = bytes[at + 1];
        const unsigned length = bigEndian(&bytes[at + 2], 2);
        // The markers from C0 to CF start a frame, except these three, which stand for Huffman
        // tables, a reserved code and arithmetic coding conditions.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        // After the length comes one byte of precision, then the height, and only then the width.
        if (frame) return Vec2(bigEndian(&bytes[at + 7], 2), bigEndian(&bytes[at + 5], 2));
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

const SpriteFrame* addPicture(std::string_view name, const std::filesystem::path& file, PictureShape shape) {
    const std::optional<Vec2> size = pictureSize(file);
    // A picture with a side of 0 or above 4096 is refused before anything is added, so a failed
    // call leaves the index as it was.
    if (!size || size->x < 1 || size->y < 1 || size->x > 4096 || size->y > 4096) return nullptr;
    Index& all = index();
    const auto page = static_cast<TextureId>(all.pages.size());
    // A repeated name gets a new page as well; the earlier page keeps its place, so that no page's
    // number shifts.
    all.pages.push_back(file);
    if (shape == PictureShape::Round) all.roundPages.push_back(page);
    // Pictures are shown at half their pixels, as the drawn art is.
    SpriteFrame frame{std::string(name), page, {Vec2(0), *size}, *size / 2.0f};
    return &(added(all, frame.name) = std::move(frame));
}

bool isRoundPage(TextureId page) { return std::ranges::find(index().roundPages, page) != index().roundPages.end(); }

int pageCount() { return static_cast<int>(index().pages.size()); }

// A number beyond the list makes at throw.
const std::filesystem::path& pageFile(TextureId page) { return index().pages.at(page); }

}  // namespace engine::atlas
