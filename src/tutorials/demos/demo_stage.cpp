/*
 * Builds a small board inside a frame and runs one demonstration on it until the stage is gone.
 * Opening it stores the demo, sizes and tiles the board, then starts a loop that awaits the demo's
 * routine and clears the props before the next pass. The demo's routine calls back into the stage
 * to place props, swipe, pop and move the curtain. Cell positions all come from one mapping
 * centred on the board.
 */
#include "tutorials/demos/demo_stage.h"

#include "board/effects.h"
#include "engine/render/animator.h"

namespace puffmere {
namespace {

constexpr float cellSize = 0.8f;
constexpr float margin = 0.3f;
constexpr float largestScale = 120;

constexpr std::string_view floorPath = "Window/Board/Floor";
constexpr std::string_view propsPath = "Window/Board/Props";
constexpr std::string_view handPath = "Front/Hand";
constexpr std::string_view curtainPath = "Window/FrontBox";

const Vec2 fingertip{0.12f, -0.12f};

}  // namespace

REGISTER_COMPONENT(DemoStage);

DemoStage& DemoStage::open(Object& frame, const Demo& demo) {
    DemoStage& stage = instantiate("Tutorials/DemoStage", frame).get<DemoStage>();
    // Set before the layout and the loop, since both read it.
    stage.demo_ = demo;
    stage.layOut(frame.size);
    stage.start(stage.loop());
    return stage;
}

void DemoStage::layOut(Vec2 frameSize) {
    const Vec2 room = frameSize / (Vec2(demo_.columns, demo_.rows) * cellSize + margin);
    // The tighter side decides: 5 columns by 4 rows need 4.3 by 3.5 units, so a frame of 430 by
    // 420 gives 100 and 120, and the scale is 100. Board and front share it, because the hand and
    // fliers take over positions from props unconverted.
    child("Window/Board").scale = child("Front").scale = Vec2(std::min({room.x, room.y, largestScale}));
    for (int row = 0; row < demo_.rows; ++row) {
        for (int column = 0; column < demo_.columns; ++column) {
            const TemplateArguments ground{{"sprite", (row + column) % 2 == 0 ? "bgBox1" : "bgBox2"}};
            instantiate("Tutorials/Tile", child(floorPath), ground).setXY(positionOf({row, column}));
        }
    }
}

Routine DemoStage::loop() {
    co_await seconds(demo_.firstDelay);
    for (;;) {
        // Must not be null. The props are cleared as soon as it returns.
        co_await inlined(demo_.startAnimation(*this));
        hideHand();
        for (const Ref<Object>& prop : child(propsPath).children()) prop->destroy();
    }
}

Vec2 DemoStage::positionOf(CellPos cell) const {
    const Vec2 middle = Vec2(demo_.columns - 1, demo_.rows - 1) / 2.f;
    // Rows count downwards but y grows upwards, hence the minus: on a 3 by 3 board, row 0, column
    // 2 lies at (0.8, 0.8).
    return (Vec2(cell.column, cell.row) - middle) * Vec2(cellSize, -cellSize);
}

Object& DemoStage::place(std::string_view path, CellPos cell, const TemplateArguments& arguments) {
    Object& prop = instantiate(path, child(propsPath), arguments);
    prop.setXY(positionOf(cell));
    return prop;
}

Object& DemoStage::balloon(Colour colour, CellPos cell) { return place("Pieces/Plain", cell, coloured(colour)); }

Object& DemoStage::tile(std::string_view sprite, CellPos cell) {
    return place("Tutorials/Tile", cell, {{"sprite", std::string(sprite)}});
}

Object& DemoStage::flier(std::string_view path, const Object& from) {
    Object& prop = instantiate(path, child("Front"));
    prop.position = from.position;
    return prop;
}

Object& DemoStage::marker(CellPos first, CellPos last) {
    Object& glow = instantiate("Tutorials/DemoMarker", child(floorPath));
    glow.setXY((positionOf(first) + positionOf(last)) / 2.f);
    // The ends may come in either order. Three cells in a row give 1.6 + 0.8 = 2.4 by 0.8.
    glow.size = glm::abs(positionOf(last) - positionOf(first)) + cellSize;
    return glow;
}

Routine DemoStage::swipe(Ref<Object> dragged, Ref<Object> other) {
    // Both places are read before anything moves. Equal times and easing then keep the hand on the
    // dragged prop.
    const Vec2 from = dragged->position, to = other->position;
    Object& hand = child(handPath);
    hand.setXY(from + fingertip);
    hand.show();
    hand.get<Animator>().play("Hand_ down");
    moveTo(hand, to + fingertip, swipeTime).ease(Ease::Linear);
    moveTo(dragged, to, swipeTime).ease(Ease::Linear);
    moveTo(other, from, swipeTime).ease(Ease::Linear);
    co_await seconds(swipeTime);
    hand.get<Animator>().play("Hand_-Up");
}

void DemoStage::hideHand() { child(handPath).hide(); }

void DemoStage::effect(std::string_view path, const Object& at, const TemplateArguments& arguments) {
    instantiate(path, child(propsPath), arguments).position = at.position;
}

void DemoStage::pop(Object& balloon, Colour colour) {
    // Comes first, as it needs the balloon's position.
    effect("Effects/Burst", balloon, coloured(colour));
    balloon.destroy();
}

void DemoStage::openCurtain() { fadeTo(child(curtainPath), 0, curtainTime); }

// Slowly at first, so that what happens meanwhile is still seen.
Routine DemoStage::closeCurtain() {
    fadeTo(child(curtainPath), 1, curtainTime).ease(Ease::InQuart);
    co_await seconds(curtainTime);
    // The hand hangs outside the window that holds the curtain, so it is hidden separately.
    hideHand();
}

Picture demoPicture(const Demo& demo) {
    // Captures a copy, so the caller's demo need not outlive the picture.
    return [demo](Object& frame) { DemoStage::open(frame, demo); };
}

}  // namespace puffmere
