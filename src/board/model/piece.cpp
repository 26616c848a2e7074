/*
 * Keeps a piece's kind, family, numbers and picture in step. `become` looks the kind up in a table
 * for its family and look template; a plain piece then draws its own sprite, while other kinds get
 * a child object and the piece's own sprite is switched off. The methods for labels, stages and
 * clips work on that child and leave the picture alone without one, but `part` throws. Colour
 * reaches a look as a template argument when it is made, and by sprite name when it changes later.
 */
#include "board/model/piece.h"

#include "board/game_play.h"
#include "board/model/stages.h"
#include "engine/render/animator.h"
#include "engine/render/grouping.h"
#include "engine/render/sprite.h"
#include "engine/render/text.h"

namespace puffmere {
namespace {

struct KindRow {
    PieceKind kind;
    std::string_view look;
    Family family = Family::Balloon;
    PieceVariant variant = PieceVariant::None;  // a row with a variant comes before its kind's general row
};

using enum PieceKind;

// A row without a family counts as a balloon, so a gift matches a plain piece of its colour.
constexpr KindRow kindRows[] = {
    {Plain, "Plain"},
    {StripeVertical, "StripeVertical"},
    {StripeHorizontal, "StripeHorizontal"},
    {Wrapper, "Wrapper"},
    {Butterfly, "Butterfly", Family::Butterfly},
    {TimerBomb, "TimerBomb"},
    {ExtraTime, "ExtraTime"},
    {ExtraMoves, "ExtraMoves"},
    {Licorice, "Licorice", Family::Licorice},
    {Rainbow, "Rainbow", Family::Rainbow},
    {Rock, "Rock", Family::Rock},
    {Frog, "Frog", Family::Frog},
    {Gift, "Gift"},
    {ColourBlast, "ColourBlast"},
    {Key, "Key"},
    {Lock, "Lock"},
    {Ingredient, "Ingredient", Family::Ingredient},
    {DiscoBall, "DiscoBall", Family::DiscoBall},
    {Bug, "Angel", Family::Angel, PieceVariant::Positive},
    {Bug, "Spider", Family::Spider, PieceVariant::Spider},
    {Bug, "Devil", Family::Devil},
    {Egg, "AngelEgg", Family::AngelEgg, PieceVariant::Positive},
    {Egg, "DevilEgg", Family::DevilEgg},
    {Cross, "Cross"},
    {ObjB, "Wobbler"},
    {Teddy, "Teddy", Family::Teddy},
    {Rocket, "Rocket", Family::Rocket},
    {BalloonEater, "BalloonEater", Family::BalloonEater},
    {Dart, "Dart"},
    {Plus, "Plus"},
    {Star, "StarTarget", Family::StarTarget, PieceVariant::StarTarget},
    {Star, "Star", Family::Star},
    {CandyBag, "CandyBag"},
    {Sucker, "Sucker"},
    {NettedButterfly, "NettedButterfly"},
    {BubbleFish, "BubbleFish"},
    {Robot, "Robot"},
    {CounterObject, "Counter", Family::CounterObject},
    {ColourGenerator, "ColourGenerator"},
    {Mystery, "Mystery"},
    {PowerCharger, "PowerCharger"},
    {PowerBreaker, "PowerBreaker"},
    {Mine, "Mine", Family::Mine},
    {Jumper, "Jumper"},
    {BeeInJar, "BeeInJar"},
    {DoubleCounterBox, "DoubleCounterBox"},
    {Plane, "Plane"},
    {ShellGenerator, "ShellGenerator", Family::ShellGenerator},
    {Locker, "Locker", Family::Locker},
    {OpenLocker, "OpenLocker", Family::Locker},
};

const KindRow& rowOf(PieceKind kind, PieceVariant variant) {
    // The first fit wins: a `Bug` of the spider variant passes the angel row and stops at its own,
    // and one without a variant goes on to the devil row. A variant with no row of its own falls
    // back to the kind's general one.
    for (const KindRow& row : kindRows) {
        if (row.kind == kind && (row.variant == variant || row.variant == PieceVariant::None)) return row;
    }
    throw std::out_of_range(fmt::format("there is no piece of kind {}", number(kind)));
}

// What follows "Candy_3" in the sprite of a kind that can change colour.
std::optional<std::string_view> spriteSuffix(PieceKind kind) {
    switch (kind) {
        case Plain: return "";
        case StripeVertical: return "_Stripe_Up";
        case StripeHorizontal: return "_Stripe_Side";
        case Wrapper: return "_Wrapper";
        case Butterfly: return "_Fish_Wrapper";
        case TimerBomb: return "_Timer";
        case ExtraTime: return "_Fish_Time";
        case ExtraMoves: return "_Fish_Moves";
        default: return std::nullopt;
    }
}

}  // namespace

std::string balloonSprite(Colour colour) {
    // Asked for whenever a piece changes colour, and short enough to be copied without an allocation.
    static const PerColour<std::string> names = [] {
        PerColour<std::string> made;
        for (int value = 0; value <= colourCount; ++value)
            made[static_cast<Colour>(value)] = fmt::format("Candy_{}", value);
        return made;
    }();
    const int value = number(colour);
    // A value beyond the table gets its name built on the spot instead of being used as an index.
    return value >= 0 && value <= colourCount ? names[colour] : fmt::format("Candy_{}", value);
}

std::string lookTemplate(PieceKind kind, PieceVariant variant) {
    return fmt::format("Pieces/{}", rowOf(kind, variant).look);
}

void Piece::become(PieceKind newKind, PieceVariant newVariant, TemplateArguments arguments) {
    kind = newKind;
    variant = newVariant;
    family = rowOf(kind, variant).family;
    // Numbers set before this call are lost, so they have to be filled in afterwards.
    values = {};
    if (kind == Plain) {
        dropLook();
        setColour(colour);
    } else {
        showLook(lookTemplate(kind, variant), std::move(arguments));
    }
}

void Piece::setColour(Colour newColour) {
    colour = newColour;
    object().name = balloonSprite(colour);
    // Assigning `kind` directly leaves the old look in place; for a plain piece it has to go
    // before the sprite is set, or `setSprite` would look for a body in it.
    if (kind == Plain) dropLook();
    // Colour 3 on a wrapper gives "Candy_3_Wrapper".
    if (const auto suffix = spriteSuffix(kind)) setSprite(object().name + std::string(*suffix));
}

void Piece::showLook(std::string_view path, TemplateArguments arguments) {
    dropLook();
    // The colour is read here, so it must be right before the look is made.
    arguments.emplace_back("colour", number(colour));
    arguments.emplace_back("season", std::string(seasonSuffix()));
    look_ = instantiate(path, object(), arguments);
    look_->name = "look";
    get<Sprite>().setEnabled(false);
}

void Piece::dropLook() {
    if (look_) discard(*look_);
    look_ = nullptr;
    get<Sprite>().setEnabled(true);
}

Object& Piece::part(std::string_view nameOrPath) const {
    const Ref<Object> found = look_ ? look_->findDeep(nameOrPath) : nullptr;
    if (!found) throw std::out_of_range(fmt::format("a piece of kind {} has no \"{}\"", number(kind), nameOrPath));
    return *found;
}

// With a look that has no "body" this throws, through `part`.
void Piece::setSprite(std::string_view name) { (look_ ? part("body") : object()).get<Sprite>().setSprite(name); }

void Piece::setStage(int hitsLeft) {
    if (look_) showStage(*look_, hitsLeft);
}

void Piece::showCounter(int value) {
    // Kept even when there is no label to write to. A bonus of 5 reads "+5", another counter "5".
    values.shown = value;
    const Ref<Object> label = look_ ? look_->findDeep("counter") : nullptr;
    const bool isBonus = kind == ExtraTime || kind == ExtraMoves;
    if (label) label->get<Text>().setText(fmt::format("{}{}", isBonus ? "+" : "", value));
}

void Piece::spendCounter() {
    // Set before the early return, so a piece without a look also counts as spent.
    values.spent = true;
    if (!look_) return;
    for (const std::string_view name : {"counter", "badge"}) {
        if (const Ref<Object> label = look_->findDeep(name)) label->hide();
    }
}

void Piece::play(std::string_view clip) {
    if (Animator* animator = look_ ? look_->tryGet<Animator>() : nullptr) animator->trigger(clip);
}

void Piece::setVisible(bool visible) { object().opacity = visible ? 1 : 0; }

Object& Piece::copyLook(Ref<Object> parent) const {
    // A plain piece has no look to clone, so its copy comes from the plain template in the present
    // colour.
    Object& copy =
        look_ ? look_->clone(parent) : instantiate(lookTemplate(Plain), parent, {{"colour", number(colour)}});
    copy.name = object().name;
    // The new parent may lie elsewhere, so the place is copied in world terms.
    copy.setWorldPosition(object().worldPosition());
    return copy;
}

void Piece::stopMoving() {
    stopTweens(*this, travel);
    stop(travel);
    // A move cut short while the piece is masked would otherwise leave it masked at rest.
    hideInPortals(false);
}

void Piece::hideInPortals(bool hide) {
    // Every move asks, and few pieces ever pass a teleport: the piece keeps the mask that it was given.
    if (!masked_ && hide) masked_ = object().add<Masked>("portals");
    if (masked_) masked_->setEnabled(hide);
}

}  // namespace puffmere
