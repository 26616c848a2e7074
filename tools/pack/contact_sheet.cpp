/*
 * Lays the chosen sprites out in rows on one SVG page and has rsvg-convert turn that into the
 * output picture. The art folder found above the first sheet supplies all candidates, and those
 * outside the requested sheets or names drop out. Each remaining sprite is then rasterised through
 * the cache, in parallel, to a scratch file named by its index. The page refers to pictures by
 * that same index, so the list must not change in between.
 */
#include "pack/contact_sheet.h"

#include <algorithm>
#include <regex>
#include <set>
#include <utility>

#include "pack/sprite_sheets.h"
#include "pack/text.h"

namespace pack {
namespace {

constexpr double gap = 8;
constexpr double labelHeight = 14;
// An estimate, as nothing here measures text: a name of 10 letters reserves 58 units.
constexpr double letterWidth = 5.8;

fs::path artFolderOf(const fs::path& sheet) {
    // Climbs from the sheet itself and stops at the root, which has no relative path and is not
    // searched.
    for (fs::path folder = fs::canonical(sheet); folder.has_relative_path(); folder = folder.parent_path()) {
        if (fs::exists(folder / "defs.svg")) return folder;
    }
    fail("{} is not in an art folder", sheet.string());
}

std::vector<Sprite> chosenSprites(const ContactSheet& request) {
    std::set<fs::path> files;
    for (const fs::path& sheet : request.sheets) {
        for (const fs::path& file : filesUnder(fs::canonical(sheet))) files.insert(file);
    }
    const std::regex pattern(request.only);
    std::vector<Sprite> sprites = readSprites(artFolderOf(request.sheets.front()));
    std::erase_if(sprites, [&](const Sprite& sprite) {
        return !files.contains(sprite.sheet) || !std::regex_search(sprite.name, pattern);
    });
    if (sprites.empty()) fail("there is no such sprite");
    return sprites;
}

}  // namespace

void draw(const ContactSheet& request, const Cache& cache) {
    const std::vector<Sprite> sprites = chosenSprites(request);
    // The renderer reads only pictures that lie beside the document.
    const ScratchFolder scratch;
    inParallel(sprites.size(),
               [&](size_t i) { fs::copy_file(rasterise(sprites[i], cache), scratch / fmt::format("{}.png", i)); });

    std::string body;
    double x = gap, y = gap, rowHeight = 0;
    for (size_t i = 0; i < sprites.size(); ++i) {
        const Sprite& sprite = sprites[i];
        // Shrinks a sprite too wide for a row: with width 1560 and gap 8, one 3088 wide gets a
        // zoom of at most 0.5.
        const double zoom = std::min(request.zoom, (request.width - 2 * gap) / sprite.width);
        const double width = sprite.width * zoom, height = sprite.height * zoom;
        const double slot = std::max(width, letterWidth * static_cast<double>(sprite.name.size()));
        if (x + slot + gap > request.width) {
            x = gap;
            // The exchange also zeroes the height for the new row. A slot too wide even for the
            // first row adds 0 here, so no blank row precedes it.
            y += std::exchange(rowHeight, 0);
        }
        const std::string box =
            fmt::format(R"(x="{}" y="{}" width="{}" height="{}")", x + (slot - width) / 2, y, width, height);
        body += fmt::format(R"(<rect {0} opacity=".08"/><image {0} href="{1}.png"/>)"
                            R"(<text x="{2}" y="{3}" stroke="#0008" stroke-width="2" paint-order="stroke">{4}</text>)",
                            box, i, x + slot / 2, y + height + labelHeight - 2, sprite.name);
        x += slot + gap;
        rowHeight = std::max(rowHeight, height + labelHeight + gap);
    }
    writeFile(scratch / "sheet.svg",
              fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{}" height="{}" fill="#fff" )"
                          R"(font-family="sans-serif" font-size="10" text-anchor="middle">{}</svg>)",
                          request.width, y + rowHeight, body));
    run({"rsvg-convert", "-b", request.background, "-o", request.output, scratch / "sheet.svg"});
}

}  // namespace pack
