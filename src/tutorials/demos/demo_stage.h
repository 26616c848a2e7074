// A little board in a help box, on which a demonstration is acted out again and again. All that stands on it is a prop:
// it knows neither the live board nor its pools, so any screen can show one.
#pragma once

#include "level/cell_pos.h"
#include "level/colour.h"
#include "tutorials/overlay/speech.h"

namespace puffmere {

class DemoStage;

struct Demo {
    int rows = 0;
    int columns = 0;
    // One pass. It begins on an empty stage behind the curtain, and ends with the curtain closed again.
    Routine (*startAnimation)(Ref<DemoStage>) = nullptr;
    float firstDelay = 1;
};

class DemoStage : public Component {
public:
    static constexpr float swipeTime = 0.5f;
    static constexpr float curtainTime = 1;

    // Fills the frame's rectangle.
    static DemoStage& open(Object& frame, const Demo& demo);

    // Each prop is drawn over the ones before it.
    Object& place(std::string_view path, CellPos cell, const TemplateArguments& arguments = {});
    Object& balloon(Colour colour, CellPos cell);
    // A floor or a cover.
    Object& tile(std::string_view sprite, CellPos cell);
    // Outside the stage's edges and in front of its curtain. It outlasts the pass, so it has to destroy itself.
    Object& flier(std::string_view path, const Object& from);
    // A glow under a line of cells.
    Object& marker(CellPos first, CellPos last);

    // The hand drags the one prop to the other's place. It stays until it is hidden, or the pass ends.
    Routine swipe(Ref<Object> dragged, Ref<Object> other);
    void hideHand();
    void effect(std::string_view path, const Object& at, const TemplateArguments& arguments = {});
    void pop(Object& balloon, Colour colour);

    void openCurtain();
    Routine closeCurtain();

    Vec2 positionOf(CellPos cell) const;

private:
    Routine loop();
    void layOut(Vec2 frameSize);

    Demo demo_;
};

// For a help box whose picture is a stage.
Picture demoPicture(const Demo& demo);

}  // namespace puffmere
