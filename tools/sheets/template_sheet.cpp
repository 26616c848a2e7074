/*
 * Lays out templates as a grid of labelled tiles for a contact sheet. The public functions choose
 * the templates and the measures. Each template then yields one tile per stage, the tiles are
 * placed row by row, and window and camera are fitted around them. The game runs for a moment
 * before the tiles are returned, so that the caller can take its shot straight away.
 */
#include "sheets/template_sheet.h"

#include "board/model/stages.h"
#include "engine/core/paths.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/text.h"

namespace puffmere::sheets {
namespace {

namespace fs = std::filesystem;

Object& makeTile(const std::string& name, float size) {
    Object& tile = Object::create(name);

    Object& ground = Object::create("ground", tile);
    ground.position.z = 1;
    ground.size = Vec2(size);
    ground.add<Sprite>("bgBox1");

    Object& label = Object::create("label", tile);
    // Just inside the lower edge, which lies at -0.5 of the size. Label, font and ground all scale
    // with the tile, so both sheets look alike despite their different tile sizes.
    label.position = {0, -0.44f * size, -2};
    label.size.x = size;
    Text& text = label.add<Text>(tile.name);
    text.fontSize = 0.1f * size;
    text.wrap = false;
    return tile;
}

// How many looks it has. One that only names its last stage shows no part of its own before that.
int stagesOf(const Object& look) { return std::max(highestStage(look), 1) + (highestStage(look) == 1); }

// A tile for each stage of the look, from the whole one down to its last.
void addTiles(const std::string& path, float size, std::vector<Ref<Object>>& tiles) {
    const std::string kind = fs::path(path).stem().string();
    Object& whole = makeTile(kind, size);
    Object& wholeLook = instantiate(path, whole);
    tiles.emplace_back(whole);
    // The number of stages is known only once the template has been instantiated, so the first
    // tile starts with the bare name and is renamed below if there are several.
    const int stages = stagesOf(wholeLook);
    if (stages == 1) return;
    whole.name = fmt::format("{} {}", kind, stages);
    whole.child("label").get<Text>().setText(whole.name);
    showStage(wholeLook, stages);
    // The first tile already shows the highest stage, so this begins one below it: three stages
    // give tiles numbered 3, 2 and 1. Each needs an instance of its own, as they stand side by
    // side.
    for (int stage = stages - 1; stage >= 1; --stage) {
        Object& tile = makeTile(fmt::format("{} {}", kind, stage), size);
        showStage(instantiate(path, tile), stage);
        tiles.emplace_back(tile);
    }
}

std::vector<Ref<Object>> layOut(const std::set<std::string>& paths, int columns, float tileSize, float zoom) {
    std::vector<Ref<Object>> tiles;
    for (const std::string& path : paths) addTiles(path, tileSize, tiles);
    for (size_t index = 0; index < tiles.size(); ++index) {
        const auto place = static_cast<int>(index);
        // Rows go downwards, hence the minus: with 10 columns, tile 12 stands in column 2 of row
        // 1, at 2 and -1 times the tile size.
        tiles[index]->setXY(Vec2(place % columns, -(place / columns)) * tileSize);
    }

    // Rounds the rows up, so 23 tiles in 10 columns get 3 rows.
    const Vec2 size = Vec2(columns, (std::ssize(tiles) + columns - 1) / columns) * tileSize;
    Screen::setWindowSize(glm::round(size * designPixelsPerUnit * zoom));
    Object& eye = Object::create("Camera");
    // Tiles are placed by their centres and the first is at the origin, so the middle of the grid
    // is half a tile off half its size: 10 by 3 tiles of 1.05 put the camera at 4.725 and -1.05.
    eye.setXY(Vec2(size.x - tileSize, tileSize - size.y) / 2.f);
    // Only the height is set. The width fits because the window was given the proportions of the
    // grid.
    eye.add<Camera>().setHalfHeight(size.y / 2);

    constexpr float entrances = 0.7f;
    // Lets the game run for 0.7 s, so that what the templates play on appearing is over before the
    // shot.
    Application::run(entrances);
    return tiles;
}

}  // namespace

// Gives paths such as "Pieces/NAME", without the extension. The set sorts them, so the order on
// the sheet does not depend on the order in which the file system lists them.
std::set<std::string> templatesIn(std::initializer_list<std::string> folders) {
    std::set<std::string> paths;
    for (const std::string& folder : folders) {
        for (const auto& file : fs::directory_iterator(contentFolder() / "templates" / folder))
            paths.insert(folder + "/" + file.path().stem().string());
    }
    return paths;
}

std::vector<Ref<Object>> layOutPieces() { return layOut(templatesIn({"Pieces"}), 10, 1.05f, 1.5f); }

std::vector<Ref<Object>> layOutCellsAndCreatures() {
    auto paths = templatesIn({"Cells", "Creatures"});
    // A bare cell, a mask and a sound show nothing of their own.
    for (const char* unseen : {"Cells/Block", "Cells/BgBoxMask", "Cells/birdSound"}) paths.erase(unseen);
    return layOut(paths, 7, 2.8f, 0.85f);
}

}  // namespace puffmere::sheets
