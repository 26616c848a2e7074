/*
 * Builds the rows of the objective panel from a level, and names the slot and sprite of a row.
 * Both lists of rows come from listTargets: the level screen and the previews differ in when they
 * ask for birds and in how shownCount fills an order's count. The naming functions need nothing
 * but a finished row and, for icons, the style.
 */
#include "level/objective_targets.h"

#include <algorithm>
#include <array>
#include <optional>

#include "level/board_tally.h"
#include "level/level_document.h"

namespace puffmere {
namespace {

// One less than the panel's slots, so even a boss with many colours leaves room for one other
// goal.
constexpr std::size_t bossColourSlots = 3;

// Indexed by the number of an OrderId, so the entries must keep the enum's order. Number 16 has no
// name there but still takes a place, or the icons from Stripe on would shift by one.
constexpr std::array<std::string_view, orderIdLimit> orderIcons{
    "Candy_1",
    "Candy_2",
    "Candy_3",
    "Candy_4",
    "Candy_5",
    "Candy_6",
    "Candy_7",
    "jam",
    "Obj_Power_breaker",
    "5-layer-obj",
    "jumperObj",
    "BeeObj",
    "PlaneObj",
    "gummyObj",
    "objLocker",
    "balloonEaterObj",
    "",
    "objArrow",
    "objGranade",
    "butterfly",
    "objSurprisePower",
    "Licorice",
    "objHoneyComb",
    "objKey",
    "objLock",
    "SpecialCandy",
    "bugPositive",
    "bugNagative",
    "eggPositive",
    "eggNegative",
    "objObjectB",
    "objObjectA",
    "objSixLayer",
    "objRinggg",
    "objParachute",
    "objCandyBag",
    "objStar",
    "objButterflyObj",
    "objBubbleFish",
    "objRobot",
    "ShellGeneratorObj",
    "Rock",
};

std::vector<ObjectiveTarget> bossColours(const BossSettings& boss) {
    const Objective kind = boss.mode == BossMode::First ? Objective::Boss1 : Objective::Boss2;
    std::vector<ObjectiveTarget> targets;
    for (const Colour colour : boss.ColorForBossHit) {
        // The colour is kept as the order for the same colour, which lets a boss row share the
        // orders' icons. Colours past the third are dropped.
        if (targets.size() < bossColourSlots) targets.push_back({kind, orderFor(colour)});
    }
    return targets;
}

// The level screen takes an order's count from the document, which asks for all on the board only with a 0. The
// previews show what the board holds for every order that can ask for all, whatever the document says; the event's
// start screen counts balloon eaters as the document gives them.
int shownCount(const LevelDocument& level, const OrderSetup& order, std::optional<PreviewOf> preview) {
    if (!preview || (*preview == PreviewOf::EventLevel && order.id == OrderId::BalloonEater)) return order.count;
    // An order that cannot be counted on the board gives no value here and keeps the document's
    // count.
    return countOnBoard(level.board, order.id).value_or(order.count);
}

std::vector<ObjectiveTarget> listTargets(const LevelDocument& level, bool withBirds, std::optional<PreviewOf> preview) {
    const ObjectiveSettings& goals = level.goals;
    std::vector<ObjectiveTarget> targets = bossColours(level.boss);
    const auto add = [&](bool wanted, ObjectiveTarget target) {
        // A full panel drops what comes later without an error, so the sequence of the calls below
        // is the precedence. With three boss colours, jelly and one order, jelly takes the fourth
        // slot and the order is not shown.
        if (wanted && targets.size() < objectiveSlotCount) targets.push_back(target);
    };
    add(goals.objectives[Objective::Jelly], {.kind = Objective::Jelly, .count = goals.totalJelly});
    add(goals.objectives[Objective::Stone], {.kind = Objective::Stone, .count = goals.totalStone});
    for (const OrderSetup& order : goals.orders)
        add(true, {Objective::Orders, order.id, shownCount(level, order, preview)});
    add(withBirds, {.kind = Objective::Birds, .count = static_cast<int>(level.cages.birds.size())});
    add(goals.objectives[Objective::Ingredients], {.kind = Objective::Ingredients, .count = goals.totalIng});
    return targets;
}

}  // namespace

std::vector<ObjectiveTarget> objectiveTargets(const LevelDocument& level) {
    // Birds are judged by the list and not by the objective flag, because the parser clears that
    // flag for birds that are no goal.
    return listTargets(level, !level.cages.birds.empty(), std::nullopt);
}

std::vector<ObjectiveTarget> previewTargets(const LevelDocument& level, PreviewOf preview) {
    if (level.boss.mode != BossMode::None) return {};
    return listTargets(level, level.goals.objectives[Objective::Birds], preview);
}

std::string slotName(const ObjectiveTarget& target) {
    switch (target.kind) {
        case Objective::Jelly: return "ObjJelly";
        case Objective::Stone: return "ObjStone";
        case Objective::Birds: return "ObjPrincess";
        case Objective::Ingredients: return "ObjIng";
        default: break;
    }
    // Colour numbers are one above order numbers. An order for red is "img-gameobjective-5", while
    // red as a boss colour is "img-gameobjective-6".
    return "img-gameobjective-" +
           std::to_string(target.isBossColour() ? number(colourOf(target.order)) : number(target.order));
}

std::string_view objectiveIcon(const ObjectiveTarget& target, IconStyle style) {
    switch (target.kind) {
        case Objective::Jelly: return style.specialEpisode ? "objLayerC" : "objLayer";
        case Objective::Stone: return "objWalnut";
        case Objective::Birds: return "bird-1";
        case Objective::Ingredients: return "objFish";
        // Boss colours come this way too and get the candy icon of their colour.
        default: return orderIcon(target.order, style);
    }
}

std::string_view orderIcon(OrderId order, IconStyle style) {
    // The three style exceptions must come before the table, which holds a single icon for each
    // order.
    if (order == OrderId::Gummy && style.evenLevel) return "gummyNewObj";
    if (order == OrderId::Gift && style.specialEpisode) return "objSurprisePowerC";
    if (order == OrderId::ColourBlast && style.specialEpisode) return "objHoneyCombC";
    // An OrderId can hold a number that the enum does not name, since levels may use others. The
    // check has to stand before the index: -1 would turn into a huge position, and 42 is already
    // past the end.
    if (number(order) < 0 || number(order) >= orderIdLimit) return {};
    return orderIcons[static_cast<std::size_t>(order)];
}

}  // namespace puffmere
