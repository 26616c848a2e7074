/*
 * Builds one row for each objective target of the level and runs its count, hit animation and
 * tick. setUp fills rows_ once, and later calls look their rows up by RowId and pass over a row
 * that is not there. Each row remembers the number it shows, so statuses and the saved string of a
 * level without a boss report what the player sees, not the counts that decide the win. A ticked
 * row stays at 0.
 */
#include "board/objectives/objective_panel.h"

#include <fmt/ranges.h>

#include <ranges>

#include "board/effects.h"
#include "board/flow/hud.h"
#include "board/game_play.h"
#include "board/objectives/boss_health.h"
#include "board/objectives/flight.h"
#include "board/sounds.h"
#include "core/constants.h"
#include "core/profile.h"
#include "engine/render/animator.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "level/level_document.h"

namespace puffmere {
namespace {

constexpr float tickDelay = 0.5f;
constexpr float tickGrowTime = 0.3f;

}  // namespace

void ObjectivePanel::setUp(const LevelDocument& document) {
    const IconStyle style{.specialEpisode = gamePlay().isSpecialEpisode, .evenLevel = session().LevelNo % 2 == 0};
    for (const ObjectiveTarget& target : objectiveTargets(document)) {
        // The row is added only below, so the first target takes objective-1, the second
        // objective-2, and so on.
        Object& slot = hud().ObjectiveRootContainer().child(fmt::format("objective-{}", rows_.size() + 1));
        slot.name = slotName(target);
        // This reference holds only until the next emplace_back, which may move the rows.
        Row& row = rows_.emplace_back(target, slot, std::string(objectiveIcon(target, style)));
        if (!row.sprite.empty()) slot.get<Image>("img-objective").setSprite(row.sprite);
        // The colours that hurt a boss have no count beside them.
        if (target.isBossColour()) {
            slot.size.x = slot.size.y;
            slot.child("img-objective").setXY(Vec2(0));
        }
        row.show(target.count);
        slot.add<Animator>("ObjectiveRow");
        slot.show();
    }
}

// Each count bounces as a flight lands on its row, in the frames that a cascade keeps busy.
void ObjectivePanel::onBoardBuilt() {
    for (const Row& row : rows_) {
        const Span bounce = row.slot->get<Animator>().scaleSpan("txt-Count");
        row.slot->get<Text>("txt-Count").makeLetters(bounce.least, bounce.most, "0123456789");
    }
}

void ObjectivePanel::Row::show(int left) {
    // A count that overshoots, such as -2, is kept as 0, which statuses reports as done.
    shown = std::max(left, 0);
    Object& label = slot->child("txt-Count");
    label.get<Text>().setText(shown);
    label.setActive(shown > 0);
}

Ref<Object> ObjectivePanel::icon(RowId id) const {
    // A RowId without an order matches by kind alone, so Objective::Orders by itself would find
    // the first order's row here, and every order's row in updateTxt.
    const auto row = std::ranges::find_if(rows_, [id](const Row& candidate) { return candidate.is(id); });
    return row == rows_.end() ? nullptr : row->slot->find("img-objective");
}

void ObjectivePanel::updateTxt(RowId id, int left) {
    for (Row& row : rows_) {
        // A count can still arrive after the tick, for instance from a late flight. It is ignored,
        // or the number would come back beside the tick.
        if (row.is(id) && !row.ticked) row.show(left);
    }
}

void ObjectivePanel::objectiveHitAnim(RowId id) {
    const Ref<Object> struck = icon(id);
    if (!struck) return;
    Animator& animator = struck->parent()->get<Animator>();
    // A hit that lands while the row is still animating has a trigger of its own.
    animator.trigger(animator.playing() ? "HitAgain" : "CallObjectiveHitAnim");
    spawnEffect("Effects/RowHit", inFlightPlane(struck));
}

void ObjectivePanel::rightMarkAnim(RowId id) {
    for (Row& row : rows_) {
        // The exchange stands last, so it marks only a matching row that can be ticked, and a
        // second call stops here without effect or sound.
        if (!row.is(id) || row.target.isBossColour() || std::exchange(row.ticked, true)) continue;
        row.show(0);
        const Ref<Object> mark = row.slot->child("img-status");
        spawnEffect("Effects/Checkmark", inFlightPlane(mark));
        PlayClip("checkedd");
        after(tickDelay, [mark] {
            mark->show();
            scaleTo(mark, mark->scale * 1.3f, tickGrowTime).reversed().ease(Ease::OutBack);
        });
    }
}

std::vector<objectiveStatus> ObjectivePanel::statuses() const {
    std::vector<objectiveStatus> list;
    for (const Row& row : rows_) {
        if (!row.target.isBossColour()) list.push_back({row.sprite, row.shown, row.shown < 1});
    }
    return list;
}

std::string ObjectivePanel::remainingObjString() const {
    if (level().boss.mode != BossMode::None) return std::to_string(bossHealth().bossHealthCounter);
    // A finished row still contributes its 0, so each number keeps the position of its row.
    return fmt::format("{}", fmt::join(rows_ | std::views::transform(&Row::shown), "_"));
}

}  // namespace puffmere
