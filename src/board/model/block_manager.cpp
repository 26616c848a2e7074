/*
 * Keeps a cell's code, its piece and its pictures in step. setCode stores a code and has
 * refreshLook translate it into a floor sprite, a cover sprite and, for layered codes, a separate
 * object over the piece. release and receive change the code along with the piece but do not
 * redraw.
 */
#include "board/model/block_manager.h"

#include "board/game_play.h"
#include "board/model/cell_groups.h"
#include "board/model/stages.h"
#include "engine/render/sprite.h"

namespace puffmere {
namespace {

// The name is given to the new object and is how layerObject finds it again, so each kind needs
// its own.
struct LayerLook {
    std::string_view path;
    std::string_view name;
};

// By LayerKind.
constexpr std::array<LayerLook, 3> layerLooks{
    {{"Cells/SixLayer", "sixLayerObj"}, {"Cells/Sticky", "stickyLayerObj"}, {"Cells/Bubble", "bubbleObj"}}};
constexpr float layerDepth = -0.6f;

std::string floorSprite(int jellyLayers) {
    if (jellyLayers == 0) return {};
    return fmt::format("{}{}", jellyLayers == 2 ? "DoubleJelly" : "Jelly", seasonSuffix());
}

// An empty name hides the cover. Stone takes 1 to 4 layers, 1 being SingleStoneBlock; any other
// count makes at() throw.
std::string coverSprite(CellLayers layers) {
    static constexpr std::array stones{"SingleStoneBlock", "DoubleStoneBlock", "TrippleStoneBlock", "FourthStoneBlock"};
    switch (layers.cover) {
        case Cover::JamSource: return "cocolateFactory";
        case Cover::Stone: return stones.at(static_cast<std::size_t>(layers.coverLayers - 1));
        case Cover::Jam: return "jam";
        case Cover::Wire: return "WiredBlock";
        case Cover::Cloud: return fmt::format("cloud{}", layers.coverLayers);
        default: return {};
    }
}

void showSprite(Object& holder, const std::string& name) {
    holder.setActive(!name.empty());
    if (!name.empty()) holder.get<Sprite>().setSprite(name);
}

void RotateWiredBlock(Object& wire) { wire.rotation = static_cast<float>(decorRng().range(0, 180)); }

void showLayers(BlockManager& cell, int count) {
    const LayerLook& look = layerLooks.at(static_cast<std::size_t>(cell.layerKind));
    Ref<Object> layer = cell.layerObject();
    // An object of another kind is replaced, while one of the right kind stays and only changes
    // its stage, as when three layers become two.
    if (layer && (count == 0 || layer->name != look.name)) {
        discard(*layer);
        layer = nullptr;
    }
    if (count == 0) return;
    if (!layer) {
        layer = instantiate(look.path, cell._Block);
        layer->name = look.name;
        layer->position.z = layerDepth;
    }
    showStage(*layer, count);
}

}  // namespace

Ref<Piece> BlockManager::release() {
    _BlockType = codeWithoutPiece(_BlockType);
    return std::exchange(_Candy, nullptr);
}

// A piece still in the cell loses the cell's reference to it, so release that one first if it is
// needed.
void BlockManager::receive(Ref<Piece> piece) {
    _BlockType = codeWithPiece(_BlockType);
    _Candy = std::move(piece);
}

void BlockManager::setCode(CellCode code) {
    _BlockType = code;
    refreshLook();
}

void BlockManager::refreshLook() {
    const CellLayers layers = layersOf(_BlockType);
    if (cellGroups().hasBorrowedCode(this)) return;
    // Must come before the kind is read below: once goo is gone, a stale Sticky would have the
    // floor and cover drawn from formarBlockType instead of the current code.
    if (layers.cover != Cover::Layered) layerKind = LayerKind::Balloons;
    showLayers(*this, layers.cover == Cover::Layered ? layers.coverLayers : 0);

    // Goo and bubbles leave in sight what they lie on.
    const CellLayers beneath = layerKind == LayerKind::Balloons ? layers : layersOf(formarBlockType);
    Object& cover = _BlockOuterSprite();
    if (beneath.cover == Cover::Web) return cover.show();
    showSprite(_BlockInnerSprite(), floorSprite(beneath.jellyLayers));
    showSprite(cover, coverSprite(beneath));
    // One object shows every sprite cover, so a wire's angle must not pass to the next. A wire
    // already turned keeps its angle through later refreshes.
    if (beneath.cover != Cover::Wire) {
        cover.rotation = 0;
    } else if (cover.rotation == 0) {
        RotateWiredBlock(cover);
    }
}

Object& BlockManager::_BlockOuterSprite() const { return _Block->child("Jelly_Outer"); }

Object& BlockManager::_BlockInnerSprite() const { return _Block->child("Jelly_Inner"); }

Ref<Object> BlockManager::layerObject() const {
    // Finding the first is enough, as showLayers discards an object of another kind before it
    // makes a new one.
    for (const LayerLook& look : layerLooks) {
        if (Ref<Object> layer = _Block->find(look.name)) return layer;
    }
    return nullptr;
}

}  // namespace puffmere
