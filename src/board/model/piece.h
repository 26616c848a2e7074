// A piece on the board: what it is, the numbers it carries, and how it shows them.
#pragma once

#include "board/model/kind_sets.h"
#include "board/record.h"
#include "level/colour.h"

namespace engine {
class Masked;
}  // namespace engine

namespace puffmere {

// Pieces match only within their family. Gifts, keys, bags, robots and most others count as balloons.
enum class Family {
    Balloon,
    Butterfly,
    Licorice,
    Rainbow,
    Rock,
    Frog,
    Ingredient,
    DiscoBall,
    Angel,
    Devil,
    Spider,
    AngelEgg,
    DevilEgg,
    Teddy,
    Rocket,
    BalloonEater,
    ArrowPower,
    Star,
    StarTarget,
    CounterObject,
    Mine,
    ShellGenerator,
    Locker,
};

// Each kind uses a few of these.
struct PieceNumbers {
    int counter = 0;     // what the rules count down
    int shown = 0;       // the number on its label, which may wait for something to land
    int total = 0;       // the counter at the start
    bool spent = false;  // the counter has run out: the piece is ready to act
    int health = 0;
    int damage = 0;
    int layer = 0;
    int moveCounter = 0;
    int direction = 0;     // a rocket's: 1 up, 2 right, 3 down, 4 left; a frog's or eater's: 1 to 8
    int power = 0;         // what a charger makes: 1 vertical stripe, 2 horizontal stripe, 3 wrapper
    bool fromTop = false;  // it has only just arrived
    bool doneChange = false;
    bool fromGiftTear = false;  // it came out of a gift, and scores three-fold
};

class Piece final : public Component {
public:
    // Assigning these changes how the rules see the piece and leaves its look alone; `become` changes both.
    PieceKind kind = PieceKind::Plain;
    PieceVariant variant = PieceVariant::None;
    Colour colour = Colour::Blue;  // changed through the pool's changeCandyColor
    Family family = Family::Balloon;
    PieceNumbers values;

    // Takes the kind with its family and look, and clears the numbers. It joins no list: that is the factory's work.
    void become(PieceKind newKind, PieceVariant newVariant = PieceVariant::None, TemplateArguments arguments = {});
    void setColour(Colour newColour);

    // A plain balloon is a sprite on the piece itself. Any other look is its child "look", from a template.
    Ref<Object> look() const { return look_; }
    void showLook(std::string_view path, TemplateArguments arguments = {});
    // A descendant of the look; throws if there is none.
    Object& part(std::string_view nameOrPath) const;
    void setSprite(std::string_view name);  // of the balloon, or of the look's body
    void setStage(int hitsLeft);
    void showCounter(int value);
    void spendCounter();  // takes the label away
    // Starts a clip or trigger of the look, if it has clips.
    void play(std::string_view clip);
    // Hides the picture, and leaves its components and idle clips running.
    void setVisible(bool visible);
    bool visible() const { return object().opacity > 0; }

    // A new object that looks as the piece does now, and is no piece: something to fly to a counter.
    Object& copyLook(Ref<Object> parent) const;

    // Ends whatever is carrying it to a cell.
    void stopMoving();
    // The name of the tweens and routines that do so.
    static constexpr std::string_view travel = "travel";
    // Lets the mouths of teleports cut it off. Resting pieces beside them must stay whole.
    void hideInPortals(bool hide);

private:
    void dropLook();

    Ref<Object> look_;
    Ref<Masked> masked_;
};

inline bool matches(const Piece& a, const Piece& b) { return a.colour == b.colour && a.family == b.family; }

// "Candy_3": the plain balloon's sprite, and the stem of the other coloured sprites' names.
std::string balloonSprite(Colour colour);
// "Pieces/Gift": the template of a kind's look, which takes the parameters "colour" and "season".
std::string lookTemplate(PieceKind kind, PieceVariant variant = PieceVariant::None);

}  // namespace puffmere
