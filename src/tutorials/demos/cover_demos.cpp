// What a match does to jelly, to wire and to the boss's slime.
#include "board/model/stages.h"
#include "engine/render/sprite.h"
#include "engine/render/text.h"
#include "tutorials/demos/demos.h"

namespace puffmere {
namespace {

constexpr int columns = 3;
constexpr float lookTime = 1;
constexpr float afterMatch = 1.5f;

// Three of a colour, the middle one of which waits a row lower.
struct Line {
    // Starts between left and right, in the cell that middle is dragged into.
    Ref<Object> odd;
    Ref<Object> left, middle, right;
};

// Needs the row below `row` as well: with row 0, left and right stand in row 0 and middle in row
// 1.
Line lineUp(DemoStage& stage, int row, Colour colour) {
    return {.odd = stage.balloon(Colour::Green, {row, 1}),
            .left = stage.balloon(colour, {row, 0}),
            .middle = stage.balloon(colour, {row + 1, 1}),
            .right = stage.balloon(colour, {row, 2})};
}

// Ends when the swipe does, so the caller's next statement is the moment of the match. The
// parameters are taken by value because a coroutine keeps its own copies while it is suspended.
Routine complete(Ref<DemoStage> stage, Line line) {
    stage->openCurtain();
    co_await seconds(lookTime);
    co_await inlined(stage->swipe(line.middle, line.odd));
}

Routine linger(Ref<DemoStage> stage) {
    co_await seconds(afterMatch);
    co_await inlined(stage->closeCurtain());
}

// Shows both strengths of jelly in one match: the single tile goes, and each double one is left as
// a single.
Routine wearJelly(Ref<DemoStage> stage) {
    const Ref<Object> single = stage->tile("Jelly", {0, 1});
    const std::array<Ref<Object>, 2> doubles{stage->tile("DoubleJelly", {0, 0}), stage->tile("DoubleJelly", {0, 2})};
    const Line line = lineUp(*stage, 0, Colour::Red);
    co_await inlined(complete(stage, line));

    // The effect is given the tile itself, so it is made before the tile is destroyed.
    stage->effect("Effects/Hits/Jelly", *single);
    single->destroy();
    for (const Ref<Object>& jelly : doubles) {
        stage->effect("Effects/Hits/Jelly", *jelly, {{"floor", "DoubleJelly"}});
        jelly->get<Sprite>().setSprite("Jelly");
    }
    for (const Ref<Object>& balloon : {line.left, line.middle, line.right}) stage->pop(*balloon, Colour::Red);
    co_await inlined(linger(stage));
}

Routine cutWire(Ref<DemoStage> stage) {
    const Line line = lineUp(*stage, 0, Colour::Pink);
    const Ref<Object> wire = stage->tile("WiredBlock", {0, 0});
    co_await inlined(complete(stage, line));

    stage->effect("Effects/Hits/Wire", *wire);
    wire->destroy();
    // The left balloon is left out: the match spends itself on its wire, and the balloon stays on
    // the board, freed.
    for (const Ref<Object>& balloon : {line.middle, line.right}) stage->pop(*balloon, Colour::Pink);
    co_await inlined(linger(stage));
}

// The line forms in row 1, beneath the darts. One layer of goo goes, two become one, and the dart
// without goo counts down from 2 to 1.
Routine wipeSlime(Ref<DemoStage> stage) {
    stage->place("Pieces/Dart", {0, 0});
    stage->place("Pieces/Dart", {0, 1});
    const Ref<Text> bareDartCount = stage->place("Pieces/Dart", {0, 2}).get<Text>("counter");
    bareDartCount->setText("2");
    const Ref<Object> oneLayerBossAttack = stage->place("Cells/Sticky", {0, 0});
    const Ref<Object> twoLayerBossAttack = stage->place("Cells/Sticky", {0, 1});
    // Stage 1 is the look of a single layer. The thick goo is brought to the same stage after the
    // match.
    showStage(*oneLayerBossAttack, 1);
    const Line line = lineUp(*stage, 1, Colour::Pink);
    co_await inlined(complete(stage, line));

    for (const Ref<Object>& balloon : {line.left, line.middle, line.right}) stage->pop(*balloon, Colour::Pink);
    stage->effect("Effects/Hits/Goo", *oneLayerBossAttack);
    stage->effect("Effects/Hits/Goo", *twoLayerBossAttack);
    oneLayerBossAttack->destroy();
    showStage(*twoLayerBossAttack, 1);
    bareDartCount->setText("1");
    co_await inlined(linger(stage));
}

}  // namespace

// The rows must include the one where the middle balloon waits: a line in row 0 needs two, and the
// slime's line in row 1 needs three.
Demo demos::jelly() { return {2, columns, wearJelly}; }
Demo demos::wire() { return {2, columns, cutWire}; }
Demo demos::slime() { return {3, columns, wipeSlime}; }

}  // namespace puffmere
