// A little board on which a demonstration is acted out again and again, from a script of plain steps. All that stands
// on it is an actor that the player made: it knows neither the live board nor its pools, so any screen can show one,
// and whatever the player made goes with it, at whatever step it is destroyed.
#pragma once

#include <variant>

#include "engine/tween/ease.h"
#include "level/cell_pos.h"
#include "level/colour.h"
#include "tutorials/overlay/speech.h"

namespace puffmere {

// An actor is named by its script, or is the balloon that the grid put in that cell.
struct Actor {
    std::string_view name;
    CellPos cell{-1, -1};

    Actor() = default;
    Actor(const char* name) : name(name) {}  // NOLINT(google-explicit-constructor): scripts name actors by literals
    Actor(std::string_view name) : name(name) {}  // NOLINT(google-explicit-constructor)
    explicit Actor(CellPos cell) : cell(cell) {}
    std::string key() const;
};
inline Actor at(int row, int column) { return Actor(CellPos{row, column}); }

// A block of cells, both corners included.
struct CellSpan {
    CellPos topLeft;
    CellPos bottomRight;
};

// The actors that a step concerns.
struct Cast {
    std::vector<Actor> actors;
    std::vector<Colour> colours;   // and every balloon of these colours
    std::optional<CellSpan> area;  // and every actor that stands in it now
    bool everyone = false;         // and every actor
    std::vector<Actor> except;     // but not these

    Cast() = default;
    Cast(std::initializer_list<Actor> list) : actors(list) {}
    explicit Cast(std::vector<Actor> list) : actors(std::move(list)) {}
    Cast(Actor actor) : actors{actor} {}                  // NOLINT(google-explicit-constructor)
    Cast(const char* name) : actors{Actor(name)} {}       // NOLINT(google-explicit-constructor)
    Cast(std::string_view name) : actors{Actor(name)} {}  // NOLINT(google-explicit-constructor)
    static Cast all() {
        Cast cast;
        cast.everyone = true;
        return cast;
    }
    static Cast allBut(std::vector<Actor> except) {
        Cast cast = all();
        cast.except = std::move(except);
        return cast;
    }
    static Cast ofColours(std::vector<Colour> colours) {
        Cast cast;
        cast.colours = std::move(colours);
        return cast;
    }
    static Cast within(CellSpan area) {
        Cast cast;
        cast.area = area;
        return cast;
    }
};

namespace demo {

// The curtain in front of the stage, which every pass opens and closes.
inline constexpr std::string_view curtain = "curtain";
// The hand, which a swap or a tap shows and which stays until it is hidden.
inline constexpr std::string_view hand = "hand";

// A prop in a cell, `nudge` cells aside, drawn over those made before it. A balloon of a colour can pop, and is found
// by its colour.
struct Make {
    Actor actor;
    std::string_view path;
    CellPos cell;
    TemplateArguments arguments;
    Colour colour = Colour::Any;
    Vec2 nudge{0};  // in cells, rightwards and downwards
    float rotation = 0;
    bool under = false;    // drawn under the props made before it, as a floor is
    bool fixture = false;  // part of the stage, such as a belt: no cast takes it in but by its name
    bool hidden = false;
};
// A template on a part of an actor, in its place: a light that blinks on a lamp.
struct Attach {
    Actor to;
    std::string_view part;
    std::string_view path;
};
// A glow under cells, where a line is about to form.
struct Mark {
    Actor actor;
    std::vector<CellPos> cells;
};
// Tints the cast, so that what takes no part in the move stands back.
struct Dim {
    Cast cast;
    float share = 1;             // of full strength; 1 lifts the dimming
    std::optional<float> alpha;  // unless given, the share too
};
// The hand drags one actor to the other's cell while the other takes its place; it takes the time of a swipe.
struct Swap {
    Actor dragged;
    Actor other;
};
// The hand taps the actor.
struct Tap {
    Actor actor;
};
// An effect in front of each of the cast.
struct Effect {
    std::string_view path;
    Cast at;
    TemplateArguments arguments;
    float rotation = 0;
    Vec2 nudge{0};
};
// Each of the cast bursts in its colour and is gone, at once or under its burst a moment later.
struct Pop {
    Cast cast;
    float goneAfter = 0;
};
struct SetSprite {
    Actor actor;
    std::string_view sprite;
    std::string_view part = "body";  // empty for the actor's own sprite
    std::optional<Colour> colour;    // what it counts as from now on
};
struct Hide {
    Cast cast;
};
struct Show {
    Cast cast;
};
struct Fade {
    Actor actor;
    float opacity = 0;
    float time = 1;
};
// By a number of cells, or to a cell.
struct Move {
    Cast cast;
    Vec2 by{0};  // rightwards and downwards
    std::optional<CellPos> to;
    float time = 0.5f;
    Ease ease = Ease::Linear;
    float delay = 0;
};
// A clip of the actor's animator, or a stage of a look that wears down, or a label's text.
struct Play {
    Actor actor;
    std::string_view clip;
    bool thenBack = false;  // to the clip that played before, once it is over
};
struct Stage {
    Actor actor;
    int stage = 0;
};
struct Label {
    Actor actor;
    std::string_view part;
    std::string_view text;
};
// A flier takes the actor's place and leaves the stage along the path (stage units, from where it stands). It is cut
// off at the stage's edge, so that it never crosses the words beside the stage.
struct Leave {
    Actor actor;
    std::string_view flier;
    std::vector<Vec2> path;
    float time = 1;
    Ease ease = Ease::Linear;
    float swell = 1;
    std::string_view clip = "fly";
};
// A flier goes from the actor to each of the cast, and leaves the effect where it lands.
struct Fly {
    Actor from;
    Cast to;
    std::string_view flier;
    TemplateArguments arguments;
    std::string_view landing;
    float time = 1;
};
// What the help box says from now on.
struct Text {
    std::string_view id;
};
struct Wait {
    float seconds = 0;
};

}  // namespace demo

using DemoStep = std::variant<demo::Make, demo::Attach, demo::Mark, demo::Dim, demo::Swap, demo::Tap, demo::Effect,
                              demo::Pop, demo::SetSprite, demo::Hide, demo::Show, demo::Fade, demo::Move, demo::Play,
                              demo::Stage, demo::Label, demo::Leave, demo::Fly, demo::Text, demo::Wait>;

struct DemoScript {
    int rows = 0;
    int columns = 0;
    // Rows from the top, split by "/": a colour number for a balloon, "." for an empty cell.
    std::string grid;
    // One pass. It begins behind the closed curtain on a stage that holds the grid's balloons.
    std::vector<DemoStep> steps;
    float firstDelay = 1;
};

namespace demo {

inline Make balloon(Actor actor, Colour colour, CellPos cell) {
    return {.actor = actor,
            .path = "Pieces/Plain",
            .cell = cell,
            .arguments = {{"colour", number(colour)}},
            .colour = colour};
}
// One of the board's sprites, at its size in the world.
inline Make tile(Actor actor, std::string_view sprite, CellPos cell) {
    return {.actor = actor, .path = "Tutorials/Tile", .cell = cell, .arguments = {{"sprite", std::string(sprite)}}};
}
inline Fade openCurtain() { return {curtain, 0}; }
inline Fade closeCurtain() { return {curtain, 1}; }

}  // namespace demo

class DemoPlayer : public Component {
public:
    static constexpr float swipeTime = 0.5f;
    static constexpr float curtainTime = 1;

    // Fills the frame's rectangle, and plays until it is destroyed.
    static DemoPlayer& open(Object& frame, DemoScript script);

    // Where the script's texts go. Without it they are left out.
    std::function<void(std::string_view id)> say;

    Vec2 positionOf(CellPos cell) const;
    int passes() const { return passes_; }
    // Draws the curtain at once, on the clock of the screen rather than the game's, whatever the pass is doing.
    void cover(float time);

private:
    struct Role {
        Ref<Object> object;
        Colour colour = Colour::Any;
        CellPos cell;
    };

    Routine loop();
    Routine pass();
    Routine swipe(Actor dragged, Actor other);
    void layOut(Vec2 frameSize);
    void lay(const std::string& key, Object& object, Colour colour, CellPos cell);
    void act(const DemoStep& step);
    void clear();

    Role& role(const Actor& actor);
    std::vector<Role*> cast(const Cast& cast);
    Object& hand() const;
    Object& props() const;
    Object& effect(std::string_view path, const Object& at, const TemplateArguments& arguments);

    DemoScript script_;
    std::map<std::string, Role, std::less<>> actors_;
    int unnamed_ = 0;
    int passes_ = 0;
};

// For a help box whose picture is a demonstration.
Picture demoPicture(DemoScript script);

}  // namespace puffmere
