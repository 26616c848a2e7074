#include "sheets/template_sheet.h"

#include "engine/core/paths.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/text.h"

namespace puffmere::sheets {
namespace {

namespace fs = std::filesystem;

Object& makeTile(const std::string& path, float size) {
    Object& tile = Object::create(fs::path(path).stem().string());

    Object& ground = Object::create("ground", tile);
    ground.position.z = 1;
    ground.size = Vec2(size);
    ground.add<Sprite>("bgBox1");

    Object& label = Object::create("label", tile);
    label.position = {0, -0.44f * size, -2};
    label.size.x = size;
    Text& text = label.add<Text>(tile.name);
    text.fontSize = 0.1f * size;
    text.wrap = false;

    instantiate(path, tile);
    return tile;
}

std::vector<Ref<Object>> layOut(const std::set<std::string>& paths, int columns, float tileSize, float zoom) {
    const Vec2 size = Vec2(columns, (std::ssize(paths) + columns - 1) / columns) * tileSize;
    Screen::setWindowSize(glm::round(size * designPixelsPerUnit * zoom));
    Object& eye = Object::create("Camera");
    eye.setXY(Vec2(size.x - tileSize, tileSize - size.y) / 2.f);
    eye.add<Camera>().setHalfHeight(size.y / 2);

    std::vector<Ref<Object>> tiles;
    for (const std::string& path : paths) {
        const auto index = std::ssize(tiles);
        tiles.emplace_back(makeTile(path, tileSize))->setXY(Vec2(index % columns, -(index / columns)) * tileSize);
    }
    constexpr float entrances = 0.7f;
    Application::run(entrances);
    return tiles;
}

}  // namespace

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
