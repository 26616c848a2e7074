// Packs the sprites of each art folder into pages, and lists where they all lie.
#include <algorithm>

#include "pack/bitmap.h"
#include "pack/coverage.h"
#include "pack/sprite_sheets.h"
#include "pack/steps.h"
#include "pack/text.h"
#include "pack/xml_file.h"

namespace pack {
namespace {

// Tall pages keep an atlas on one texture, so that what is on screen together draws together. Desktop graphics
// take textures of 4096 pixels a side.
constexpr int pageWidth = 2048;
constexpr int pageHeight = 4096;
// This number is not part of recipeOf, so a change here reaches atlases already in the cache only
// when packerVersion changes too.
constexpr int margin = 2;
constexpr std::string_view packerVersion =
    "atlas 12, with fades where filtering gives more than each level";  // Raise it to discard cached pages when the
                                                                        // packing changes.

struct Tile {
    const Sprite* sprite;
    Bitmap picture;
    Coverage coverage;
    int x = 0;
    int y = 0;
};

// Rows of tiles, each as high as its first.
class Page {
public:
    // Tiles must come tallest first.
    bool add(Tile& tile) {
        // A tile carries its margin on both sides: a picture of 100 by 50 takes up 104 by 54.
        const int width = tile.picture.width() + 2 * margin;
        const int height = tile.picture.height() + 2 * margin;
        // Only the width needs a test. As tiles come tallest first, each row here is at least as
        // high as this tile.
        auto row = std::ranges::find_if(rows_, [&](const Row& each) { return each.used + width <= pageWidth; });
        if (row == rows_.end()) {
            // Nothing has been changed yet, so a refused tile leaves the page as it was and can be
            // offered to another.
            if (width > pageWidth || height_ + height > pageHeight) return false;
            row = rows_.insert(row, {height_, 0});
            height_ += height;
        }
        tile.x = row->used + margin;
        tile.y = row->top + margin;
        row->used += width;
        width_ = std::max(width_, row->used);
        // The page keeps only a pointer, so the vector of tiles must not be sorted, resized or
        // destroyed until the page has been listed and saved.
        tiles_.push_back(&tile);
        return true;
    }

    // The bitmap is only as large as the rows came to, not a full page. Each paste also writes the
    // margin around its tile, for which add has left room.
    void save(const fs::path& png) const {
        Bitmap page(width_, height_);
        for (const Tile* tile : tiles_) page.paste(tile->picture, tile->x, tile->y, margin);
        page.save(png);
    }

    // The position and the w and h are the picture's own in texture pixels, without the margin,
    // while width and height come from the sprite. Attributes with nothing to tell are left out.
    void list(pugi::xml_node page) const {
        for (const Tile* tile : tiles_) {
            pugi::xml_node entry = page.append_child("sprite");
            entry.append_attribute("name") = tile->sprite->name.c_str();
            entry.append_attribute("x") = tile->x;
            entry.append_attribute("y") = tile->y;
            entry.append_attribute("w") = tile->picture.width();
            entry.append_attribute("h") = tile->picture.height();
            entry.append_attribute("width") = tile->sprite->width;
            entry.append_attribute("height") = tile->sprite->height;
            if (!tile->sprite->slice.empty()) entry.append_attribute("slice") = tile->sprite->slice.c_str();
            if (!tile->coverage.outline.empty()) entry.append_attribute("outline") = tile->coverage.outline.c_str();
            if (!tile->coverage.opaque.empty()) entry.append_attribute("opaque") = tile->coverage.opaque.c_str();
            if (!tile->coverage.pieces.empty()) entry.append_attribute("pieces") = tile->coverage.pieces.c_str();
            if (!tile->coverage.fades.empty()) entry.append_attribute("fades") = tile->coverage.fades.c_str();
            if (!tile->coverage.steepest.empty()) entry.append_attribute("steepest") = tile->coverage.steepest.c_str();
        }
    }

private:
    struct Row {
        int top;
        int used;
    };

    std::vector<Row> rows_;
    std::vector<const Tile*> tiles_;
    int width_ = 0;
    int height_ = 0;
};

std::vector<Page> layOut(std::vector<Tile>& tiles) {
    // All the sprites lie in one vector, so the pointer breaks ties between equal heights by their
    // order there. The same input thus gives the same layout every time.
    std::ranges::sort(tiles, {}, [](const Tile& tile) { return std::pair(-tile.picture.height(), tile.sprite); });
    std::vector<Page> pages;
    for (Tile& tile : tiles) {
        // Tries the pages in order and stops at the first that takes the tile, so small tiles
        // still fill gaps in earlier pages and none is placed twice.
        if (std::ranges::any_of(pages, [&](Page& page) { return page.add(tile); })) continue;
        // A new page is empty, so a refusal means that the tile alone is too large: the limits are
        // 2048 - 4 = 2044 by 4096 - 4 = 4092.
        if (!pages.emplace_back().add(tile)) {
            fail("{}: '{}' is larger than {} by {} texture pixels; lower its scale", tile.sprite->place,
                 tile.sprite->name, pageWidth - 2 * margin, pageHeight - 2 * margin);
        }
    }
    return pages;
}

// Writes the pages and their index.xml into `folder`.
void drawAtlas(const std::vector<Sprite>& sprites, const fs::path& folder, const Cache& cache) {
    // Bitmap has no default constructor, hence the empty one to copy. The vector has its full size
    // before the work starts, so each parallel task writes only to its own element.
    std::vector<Tile> tiles(sprites.size(), {nullptr, Bitmap(0, 0)});
    inParallel(sprites.size(), [&](size_t i) {
        tiles[i] = {&sprites[i], Bitmap::load(rasterise(sprites[i], cache))};
        // This must come before the pages are saved, because the margins repeat the outermost
        // pixels together with the colours they get here.
        tiles[i].picture.bleed();
        tiles[i].coverage = coverageOf(tiles[i].picture);
    });
    const std::vector<Page> pages = layOut(tiles);
    // Needs at least one sprite, and all of one atlas; packAtlases groups them that way. Pages
    // count from 0.
    const auto fileOf = [&](size_t page) { return fmt::format("{}-{}.png", sprites.front().atlas, page); };

    pugi::xml_document index;
    pugi::xml_node root = index.append_child("atlases");
    for (size_t i = 0; i < pages.size(); ++i) {
        pugi::xml_node page = root.append_child("page");
        page.append_attribute("file") = fileOf(i).c_str();
        pages[i].list(page);
    }
    writeFile(folder / "index.xml", toString(index));
    inParallel(pages.size(), [&](size_t i) { pages[i].save(folder / fileOf(i)); });
}

// This text is the key under which the cache keeps a finished atlas, so a change to any sprite's
// name, slice or drawing, or to their order, makes a new one.
std::string recipeOf(const std::vector<Sprite>& sprites) {
    std::string recipe(packerVersion);
    for (const Sprite& sprite : sprites) {
        recipe += fmt::format("\n{} {} {} {}", sprite.atlas, sprite.name, sprite.slice, sprite.svg);
    }
    return recipe;
}

}  // namespace

Products packAtlases(const fs::path& artFolder, const Cache& cache) {
    std::map<std::string, std::vector<Sprite>> atlases;
    Products products;
    for (const Sprite& sprite : readSprites(artFolder)) {
        atlases[sprite.atlas].push_back(sprite);
        // The desktop needs the program's icon as a file of its own, in each of the sizes that its themes hold.
        if (sprite.name == "app-icon") {
            products["icon.png"] = rasterise(sprite, cache);
            for (const int side : {16, 22, 24, 32, 48, 64, 128, 256, 512})
                products[fmt::format("icon-{}.png", side)] = rasterise(sprite, cache, side);
        }
    }

    pugi::xml_document index;
    pugi::xml_node root = index.append_child("atlases");
    for (const auto& [name, sprites] : atlases) {
        // drawAtlas runs only when the cache has no atlas for this recipe.
        const fs::path folder =
            cache.get(recipeOf(sprites), ".atlas", [&](const fs::path& draft) { drawAtlas(sprites, draft, cache); });
        // Reads the index back from the folder, so a new atlas and a cached one take the same path
        // from here.
        const XmlFile part(folder / "index.xml");
        for (const pugi::xml_node page : part.root().children()) {
            // Copies the page with all its sprites into the joint index. Page files carry the name
            // of their atlas, which keeps them apart in the products.
            const fs::path file = root.append_copy(page).attribute("file").value();
            products[file] = folder / file;
        }
    }
    products["index.xml"] = cache.store(toString(index));
    return products;
}

}  // namespace pack
