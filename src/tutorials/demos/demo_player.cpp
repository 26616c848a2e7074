/*
 * Plays a script of steps in a frame, over and over. Each pass registers the curtain and the hand,
 * lays the balloons of the grid, and then runs the steps in order; waits and swaps suspend it,
 * while the other steps are carried out at once and leave their tweens running. Steps find their
 * objects through one map of actors, keyed by name or by starting cell, which also holds the
 * colour and the present cell of each. Between passes the map and the props are cleared, while the
 * floor, the hand and the curtain stay.
 */
#include "tutorials/demos/demo_player.h"

#include "board/effects.h"
#include "board/model/stages.h"
#include "engine/render/animator.h"
#include "engine/render/sprite.h"
#include "engine/render/text.h"
#include "engine/tween/tween.h"

namespace puffmere {
namespace {

constexpr float cellSize = 0.8f;
constexpr float margin = 0.3f;
// Caps the scale, so that a small board in a large frame does not grow to fill it.
constexpr float largestScale = 120;
constexpr float tapTime = 0.15f;

constexpr std::string_view floorPath = "Window/Board/Floor";
constexpr std::string_view propsPath = "Window/Board/Props";
constexpr std::string_view curtainPath = "Window/FrontBox";
constexpr std::string_view frontPath = "Front";
constexpr std::string_view handPath = "Front/Hand";

// Added to a balloon's position when the hand is placed, so that the finger and not the middle of
// the picture points at it.
const Vec2 fingertip{0.12f, -0.12f};

// Rightwards and downwards in cells, as a step gives it, to the stage's units.
Vec2 inUnits(Vec2 cells) { return cells * Vec2(cellSize, -cellSize); }

// Both corners belong to the span, so a span with equal corners holds one cell.
bool within(CellPos cell, const CellSpan& span) {
    return cell.row >= span.topLeft.row && cell.row <= span.bottomRight.row && cell.column >= span.topLeft.column &&
           cell.column <= span.bottomRight.column;
}

// Joins the lambdas into one visitor. std::visit needs a handler for every kind of step, so a new
// kind does not compile until act() has one, even an empty one.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};

}  // namespace

// An actor that is neither named nor of the grid has none, and cannot be found.
std::string Actor::key() const {
    // A name wins over a cell. Without a name, row 2 and column 3 give "2,3".
    if (!name.empty()) return std::string(name);
    return cell.row < 0 ? std::string() : fmt::format("{},{}", cell.row, cell.column);
}

REGISTER_COMPONENT(DemoPlayer);

// The script is stored before layOut(), which reads its rows and columns, and the loop starts once
// the board is ready.
DemoPlayer& DemoPlayer::open(Object& frame, DemoScript script) {
    DemoPlayer& player = instantiate("Tutorials/DemoPlayer", frame).get<DemoPlayer>();
    player.script_ = std::move(script);
    player.layOut(frame.size);
    player.start(player.loop());
    return player;
}

void DemoPlayer::layOut(Vec2 frameSize) {
    // Three cells take 3 * 0.8 + 0.3 = 2.7 units, so a frame 270 wide allows a scale of 100. The
    // tighter direction decides.
    const Vec2 room = frameSize / (Vec2(script_.columns, script_.rows) * cellSize + margin);
    // The board and the front layer share one scale, because the hand in front is placed with the
    // positions of props on the board.
    child("Window/Board").scale = child(frontPath).scale = Vec2(std::min({room.x, room.y, largestScale}));
    for (int row = 0; row < script_.rows; ++row) {
        for (int column = 0; column < script_.columns; ++column) {
            const TemplateArguments ground{{"sprite", (row + column) % 2 == 0 ? "bgBox1" : "bgBox2"}};
            instantiate("Tutorials/Tile", child(floorPath), ground).setXY(positionOf({row, column}));
        }
    }
}

// The middle of the board is the origin and rows run downwards: on a 3 by 3 board the cell {0, 0}
// lies at (-0.8, 0.8).
Vec2 DemoPlayer::positionOf(CellPos cell) const {
    const Vec2 middle = Vec2(script_.columns - 1, script_.rows - 1) / 2.f;
    return (Vec2(cell.column, cell.row) - middle) * Vec2(cellSize, -cellSize);
}

Routine DemoPlayer::loop() {
    // Waited once, before the first pass and not between passes.
    co_await seconds(script_.firstDelay);
    for (;;) {
        co_await inlined(pass());
        clear();
        ++passes_;
    }
}

Routine DemoPlayer::pass() {
    // clear() empties the map, so these two are registered anew in each pass. Row -1 keeps them
    // out of casts by area, by colour or of everyone, and they are reached by name alone.
    lay(std::string(demo::curtain), child(curtainPath), Colour::Any, {-1, -1});
    lay(std::string(demo::hand), hand(), Colour::Any, {-1, -1});
    CellPos cell{0, 0};
    // Spaces and unknown marks are skipped without moving on. "5 . / 6" lays a 5 at {0, 0}, leaves
    // {0, 1} free and lays a 6 at {1, 0}.
    for (const char mark : script_.grid) {
        if (mark == '/') {
            cell = {cell.row + 1, 0};
        } else if (mark == '.') {
            ++cell.column;
        } else if (isColourNumber(mark - '0')) {
            act(demo::balloon(Actor(cell), static_cast<Colour>(mark - '0'), cell));
            ++cell.column;
        }
    }
    // Steps between two waits or swaps run without a pause, so a Move and a Pop after it begin
    // together. A step that must follow a tween needs a Wait before it.
    for (const DemoStep& step : script_.steps) {
        if (const auto* wait = std::get_if<demo::Wait>(&step)) {
            co_await seconds(wait->seconds);
        } else if (const auto* swap = std::get_if<demo::Swap>(&step)) {
            co_await inlined(swipe(swap->dragged, swap->other));
        } else {
            act(step);
        }
    }
}

Routine DemoPlayer::swipe(Actor dragged, Actor other) {
    Role& moving = role(dragged);
    Role& staying = role(other);
    const Ref<Object> first = moving.object, second = staying.object;
    // The cells change hands before the balloons have moved, but the keys do not: at(1, 3) still
    // means the balloon that started there, wherever it stands now.
    std::swap(moving.cell, staying.cell);
    const Vec2 from = first->position, to = second->position;
    const Ref<Object> pointer = hand();
    pointer->setXY(from + fingertip);
    pointer->show();
    pointer->get<Animator>().play("Hand_ down");
    moveTo(pointer, to + fingertip, swipeTime).ease(Ease::Linear);
    moveTo(first, to, swipeTime).ease(Ease::Linear);
    moveTo(second, from, swipeTime).ease(Ease::Linear);
    co_await seconds(swipeTime);
    pointer->get<Animator>().play("Hand_-Up");
}

void DemoPlayer::cover(float time) {
    const Ref<Object> curtain = child(curtainPath);
    // Stops a fade that is still running, so that it does not pull against this one.
    stopTweens(curtain);
    curtain->show();
    fadeTo(curtain, 1, time).realTime();
}

// An actor without a key gets one such as "#1", which keeps it in the map for casts. Laying a key
// again replaces its entry but does not destroy the earlier object.
void DemoPlayer::lay(const std::string& key, Object& object, Colour colour, CellPos cell) {
    std::string name = key.empty() ? fmt::format("#{}", ++unnamed_) : key;
    actors_[std::move(name)] = {.object = object, .colour = colour, .cell = cell};
}

// The curtain and the hand belong to the player and are used in the next pass, so they must not be
// destroyed.
void DemoPlayer::clear() {
    for (auto& [key, role] : actors_) {
        if (role.object && key != demo::curtain && key != demo::hand) role.object->destroy();
    }
    actors_.clear();
    // Catches what has no entry in the map, such as effects, fliers and popped balloons still
    // waiting to go. The first loop is needed too, since marks lie under the floor and not among
    // the props.
    for (const Ref<Object>& prop : props().children()) prop->destroy();
    hand().hide();
}

void DemoPlayer::act(const DemoStep& step) {
    using namespace demo;
    // The cast is gathered in full before the action first runs.
    const auto each = [this](const Cast& cast, auto&& action) {
        for (Role* role : this->cast(cast)) action(*role);
    };
    std::visit(Overloaded{
                   [&](const Make& make) {
                       Object& prop = instantiate(make.path, props(), make.arguments);
                       prop.setXY(positionOf(make.cell) + inUnits(make.nudge));
                       prop.rotation = make.rotation;
                       if (make.under) prop.setSiblingIndex(0);
                       if (make.hidden) prop.hide();
                       // A fixture is registered without a cell, so a cast over an area leaves it
                       // in place: balloons can move along a belt without taking the belt with
                       // them.
                       lay(make.actor.key(), prop, make.colour, make.fixture ? CellPos{-1, -1} : make.cell);
                   },
                   [&](const Attach& attach) {
                       Object& host = *role(attach.to).object;
                       const Object& part = host.child(attach.part);
                       Object& attached = instantiate(attach.path, host);
                       // Adds the part's position to the offset that the prefab has of its own.
                       // The attached object is no actor and belongs to its host.
                       attached.position += part.position;
                       attached.rotation = part.rotation;
                   },
                   [&](const Mark& mark) {
                       Object& glows = Object::create("Mark", child(floorPath));
                       for (const CellPos cell : mark.cells) {
                           instantiate("Tutorials/DemoMarker", glows).setXY(positionOf(cell));
                       }
                       // Registered as an actor so that Fade can find it and clear() destroys it,
                       // as it does not lie among the props.
                       lay(mark.actor.key(), glows, Colour::Any, {-1, -1});
                   },
                   [&](const Dim& dim) {
                       each(dim.cast, [&](Role& role) {
                           for (const Ref<Sprite>& sprite : role.object->all<Sprite>()) {
                               // Without an alpha of its own the share also sets the opacity, so
                               // 0.5 makes a sprite darker and half transparent. The tint is
                               // replaced, not multiplied, which is why a later share of 1
                               // restores full brightness.
                               sprite->tint = Rgba(dim.share, dim.share, dim.share, dim.alpha.value_or(dim.share));
                           }
                       });
                   },
                   [&](const Tap& tap) {
                       Object& pointer = hand();
                       pointer.setXY(Vec2(role(tap.actor).object->position) + fingertip);
                       pointer.show();
                       Animator& animator = pointer.get<Animator>();
                       animator.play("Hand_ down");
                       // The release comes later by itself and the step does not wait for it.
                       animator.after(tapTime, [&animator] { animator.play("Hand_-Up"); });
                   },
                   [&](const Effect& effect) {
                       each(effect.at, [&](Role& role) {
                           Object& shown = this->effect(effect.path, *role.object, effect.arguments);
                           shown.rotation = effect.rotation;
                           shown.setXY(Vec2(shown.position) + inUnits(effect.nudge));
                       });
                   },
                   [&](const Pop& pop) {
                       std::vector<Ref<Object>> popped;
                       each(pop.cast, [&](Role& role) {
                           this->effect("Effects/Burst", *role.object, coloured(role.colour));
                           popped.push_back(role.object);
                       });
                       // Popped actors leave the map at once, even when the objects linger for
                       // goneAfter, so later steps cannot find them and their names are free
                       // again.
                       std::erase_if(
                           actors_, [&](const auto& entry) { return std::ranges::count(popped, entry.second.object); });
                       // Holds its own copy of the list, as it may run after this step is over. By
                       // then clear() may have destroyed a balloon, hence the check.
                       const auto destroy = [popped] {
                           for (const Ref<Object>& balloon : popped) {
                               if (balloon) balloon->destroy();
                           }
                       };
                       if (pop.goneAfter > 0)
                           after(pop.goneAfter, destroy);
                       else
                           destroy();
                   },
                   [&](const SetSprite& look) {
                       Role& changed = role(look.actor);
                       Sprite& sprite =
                           look.part.empty() ? changed.object->get<Sprite>() : changed.object->get<Sprite>(look.part);
                       sprite.setSprite(look.sprite);
                       // The recorded colour drives the burst and casts by colour, so a new sprite
                       // of another colour must bring its colour along.
                       if (look.colour) changed.colour = *look.colour;
                   },
                   [&](const Hide& hide) { each(hide.cast, [](Role& role) { role.object->hide(); }); },
                   [&](const Show& show) { each(show.cast, [](Role& role) { role.object->show(); }); },
                   [&](const Fade& fade) {
                       const Ref<Object> faded = role(fade.actor).object;
                       stopTweens(faded);
                       faded->show();
                       // The curtain closes slowly at first, so that what happens meanwhile is still seen.
                       const bool closes = fade.actor.name == curtain && fade.opacity > 0;
                       fadeTo(faded, fade.opacity, fade.time).ease(closes ? Ease::InQuart : Ease::OutExpo);
                   },
                   [&](const Move& move) {
                       each(move.cast, [&](Role& role) {
                           if (move.to) {
                               moveTo(role.object, positionOf(*move.to), move.time).ease(move.ease).delay(move.delay);
                               // The cell is updated when the move starts, so the next step
                               // already finds the actor at its goal.
                               role.cell = *move.to;
                           } else {
                               moveBy(role.object, inUnits(move.by), move.time).ease(move.ease).delay(move.delay);
                               // The shift is rounded to whole cells: 0.4 leaves the cell as it
                               // was, and 0.625 counts as one. A nudge of half a cell or more
                               // therefore needs a move back to restore the cell.
                               role.cell = role.cell + CellPos{static_cast<int>(std::lround(move.by.y)),
                                                               static_cast<int>(std::lround(move.by.x))};
                           }
                       });
                   },
                   [&](const Play& play) {
                       Animator& animator = role(play.actor).object->get<Animator>();
                       const std::string before = animator.current();
                       animator.trigger(play.clip);
                       if (play.thenBack)
                           animator.after(animator.length(), [&animator, before] { animator.play(before); });
                   },
                   [&](const Stage& stage) { showStage(*role(stage.actor).object, stage.stage); },
                   [&](const Label& label) {
                       role(label.actor).object->get<engine::Text>(label.part).setText(std::string(label.text));
                   },
                   [&](const Leave& leave) {
                       // The actor is replaced by a flier that is not in the map, so no later step
                       // can name either of them.
                       const std::string key = leave.actor.key();
                       const Ref<Object> left = role(leave.actor).object;
                       Object& flier = instantiate(leave.flier, props());
                       flier.position = left->position;
                       if (const Ref<Object> health = flier.find("health")) health->hide();
                       if (Animator* animator = flier.tryGet<Animator>(); animator && animator->has(leave.clip)) {
                           animator->play(leave.clip);
                       }
                       std::vector<Vec3> path;
                       path.reserve(leave.path.size());
                       // Each offset is measured from the starting point, not from the one before,
                       // in stage units with y upwards, unlike the cells of Move.
                       for (const Vec2 offset : leave.path) path.push_back(flier.position + Vec3(offset, 0));
                       // The swelling takes the first third of the flight: 0.6 seconds of 1.8.
                       if (leave.swell != 1) scaleTo(flier, leave.swell, leave.time / 3).ease(Ease::Linear);
                       moveAlong(flier, std::move(path), leave.time).ease(leave.ease).thenDestroy();
                       left->destroy();
                       actors_.erase(key);
                   },
                   [&](const Fly& fly) {
                       const Vec3 from = role(fly.from).object->position;
                       for (Role* target : cast(fly.to)) {
                           // The source may be part of the cast, as in a cast of everyone, and
                           // must not fly to itself.
                           if (target->object == role(fly.from).object) continue;
                           const Vec3 to = target->object->position;
                           Object& flier = instantiate(fly.flier, props(), fly.arguments);
                           flier.position = from;
                           const Vec2 heading = Vec2(to) - Vec2(from);
                           // Turns the flier to its heading: 0 degrees points right and 90 up.
                           flier.rotation = degrees(std::atan2(heading.y, heading.x));
                           moveTo(flier, Vec2(to), fly.time).ease(Ease::InOutSine).thenDestroy();
                           if (!fly.landing.empty()) {
                               const Ref<Object> stage = props();
                               // Captures copies, because the locals of this step are gone when
                               // the landing is shown. It appears where the target stood at
                               // take-off.
                               after(fly.time, [stage, path = fly.landing, to, arguments = fly.arguments] {
                                   instantiate(path, stage, arguments).position = to;
                               });
                           }
                       }
                   },
                   [&](const Text& text) {
                       if (say) say(text.id);
                   },
                   [](const Swap&) {},
                   [](const Wait&) {},
               },
               step);
}

// Named actors come first, in the order given, then those that match by colour, area or everyone.
// Nobody is chosen twice, and the exceptions are taken out last, so they win even over a name.
std::vector<DemoPlayer::Role*> DemoPlayer::cast(const Cast& cast) {
    std::vector<Role*> chosen;
    const auto choose = [&](Role& role) {
        if (std::ranges::count(chosen, &role) == 0) chosen.push_back(&role);
    };
    for (const Actor& actor : cast.actors) choose(role(actor));
    for (auto& [key, role] : actors_) {
        const bool isProp = role.cell.row >= 0;
        if (!isProp) continue;
        if (cast.everyone || std::ranges::count(cast.colours, role.colour) > 0 ||
            (cast.area && within(role.cell, *cast.area))) {
            choose(role);
        }
    }
    // An exception is looked up like any other actor, so naming one that has been popped throws.
    for (const Actor& actor : cast.except) std::erase(chosen, &role(actor));
    return chosen;
}

// Throws for an unknown key and for an actor whose object has been destroyed. A hidden actor is
// still found.
DemoPlayer::Role& DemoPlayer::role(const Actor& actor) {
    const auto found = actors_.find(actor.key());
    if (found == actors_.end() || !found->second.object) {
        throw std::logic_error(fmt::format("the demonstration has no actor {}", actor.key()));
    }
    return found->second;
}

Object& DemoPlayer::hand() const { return child(handPath); }
Object& DemoPlayer::props() const { return child(propsPath); }

Object& DemoPlayer::effect(std::string_view path, const Object& at, const TemplateArguments& arguments) {
    Object& shown = instantiate(path, props(), arguments);
    // The position is copied and the effect belongs to the props, so it outlives the object it
    // marks and does not follow it.
    shown.position = at.position;
    return shown;
}

Picture demoPicture(DemoScript script) {
    // The picture keeps the script and hands a copy to each player, so it can be shown more than
    // once.
    return [script = std::move(script)](Object& frame) { DemoPlayer::open(frame, script); };
}

}  // namespace puffmere
