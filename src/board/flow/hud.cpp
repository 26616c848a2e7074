#include "board/flow/hud.h"

#include "board/game_process.h"
#include "board/help_state.h"
#include "core/constants.h"
#include "core/messages.h"
#include "core/profile.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/screen.h"
#include "layout/orientation_detector.h"
#include "level/level_document.h"
#include "locale/locale_manager.h"
#include "locale/locale_text.h"
#include "services/adverts/banner.h"

namespace puffmere {
namespace {

// The least that each layout needs, with the board between its panels.
const Vec2 portraitReference{640, 960};
const Vec2 landscapeReference{1088, 672};
constexpr float bannerHeight = 110;

// The star bar is measured in these steps, and the first star keeps a little way from its start.
constexpr int starBarSteps = 117;
constexpr int firstStarMinimum = 10;

constexpr int landscapeRowColumns = 2;

// Against a boss two or three rows stand closer together, and the outer ones sit lower, round the boss's head. In
// steps of the plain layout's spacing, from the middle; the drop is in the same steps, where the room is deep enough.
struct BossRowPlace {
    float x;
    float drop;
};
constexpr std::array<BossRowPlace, 2> bossPairPlaces{{{-0.4f, 0.35f}, {0.4f, 0.35f}}};
constexpr std::array<BossRowPlace, 3> bossTrioPlaces{{{-0.7f, 0.35f}, {0, 0}, {0.7f, 0.35f}}};

std::optional<BossRowPlace> bossRowPlace(int count, int index) {
    const auto at = [index](const auto& places) { return places.at(static_cast<std::size_t>(index)); };
    if (count == 2) return at(bossPairPlaces);
    if (count == 3) return at(bossTrioPlaces);
    return std::nullopt;
}

// In shares of the tray's length.
constexpr float dragonShift = 0.045f;
constexpr float powerButtonsShift = 0.1f;

// A taller screen has more room above the board. In landscape the boss keeps the scale of its place.
float portraitBossScale() {
    const float ratio = Screen::size().y / Screen::size().x;
    if (ratio < 1.55f) return 0.8f;
    if (ratio < 1.6f) return 0.9f;
    return ratio < 1.65f ? 1 : 1.1f;
}

}  // namespace

std::array<float, 3> starMarkerShares(std::array<int, 3> starTarget) {
    const auto steps = [&](int target) { return std::int64_t{target} * starBarSteps / std::max(starTarget[2], 1); };
    const auto share = [](std::int64_t at) { return std::min(1.f, static_cast<float>(at) / starBarSteps); };
    return {share(std::max<std::int64_t>(firstStarMinimum, steps(starTarget[0]))), share(steps(starTarget[1])), 1};
}

void Hud::onCreate() {
    panels_ = gamePlayUI().all<HudPanel>();
    listen(OrientationDetector::OnOrientationChanged, [this](Orientation) { layOut(); });
    layOut();
}

void Hud::onBoardBuilt() {
    const LevelDocument& document = level();
    bossLevel_ = document.boss.mode != BossMode::None;
    part("TopUI/img-ballonBack").setActive(!bossLevel_);
    const bool timed = document.general.mode == LevelMode::Time;
    MovesContainer().get<LocaleText>("txt-caption").SetLocaleTextID(timed ? "txt_seconds" : "txt_moves");
    showMoves(timed ? document.general.seconds : document.general.moves);

    // A score has no row of its own, but a level that asks for nothing else must say so somewhere.
    if (objectiveRows().empty() && document.goals.objectives[Objective::Score]) {
        Object& target = ObjectiveRootContainer().child("TargetScore");
        target.get<Text>("txt-Count").setText(groupDigits(document.goals.targetScore));
        target.show();
    }
    placeStarMarkers();
    layOut();
    // Every digit and the separator of thousands, for the score that a cascade sends up.
    part("ScoreContainer/txt-score").get<Text>().makeLetters(1, 1, groupDigits(1'234'567'890));
}

std::vector<Ref<Object>> Hud::objectiveRows() const {
    std::vector<Ref<Object>> rows = ObjectiveRootContainer().children();
    std::erase_if(rows, [](const Ref<Object>& row) { return !row->activeSelf(); });
    return rows;
}

Object& Hud::star(int number) const { return scoreProgress().child(fmt::format("Fill/Star_{0}/star{0}", number)); }

void Hud::showMoves(int left) { movesLabel().get<Text>().setText(std::to_string(std::max(left, 0))); }

void Hud::showScore(int points) {
    if (!scoreText_) scoreText_ = part("ScoreContainer/txt-score").get<Text>();
    scoreText_->setText(groupDigits(points));
}

void Hud::setStarBarFill(float share) {
    if (!starBarFill_) starBarFill_ = scoreProgress().get<Image>("Fill");
    Image& bar = *starBarFill_;
    stopTweens(bar);
    tweenValue(bar, bar.fill, std::clamp(share, 0.f, 1.f), 0.4f, [&bar](float fill) {
        bar.fill = fill;
    }).ease(Ease::OutQuad);
}

void Hud::setLowMovesWarning(bool on) {
    MovesContainer().child("turn activate effect Loop").setActive(on);
    Object& disc = MovesContainer().child("Disc");
    stopTweens(disc);
    disc.scale = Vec2(1);
    if (on) scaleTo(disc, 1.1f, 0.6f).ease(Ease::Linear).pingPong();
}

void Hud::slide(HudPart which, Slide way) {
    const auto move = [&](std::string_view path, Ease ease = Ease::OutQuad) {
        part(path).get<HudPanel>().slide(way, ease);
    };
    switch (which) {
        case HudPart::Plate: move("TopUI/ObjectiveClouds"); return move("TopUI/ObjectiveWell");
        case HudPart::Powers: return move("BottomUI");
        case HudPart::Pause: return move("btn-Pause");
        case HudPart::Character: return move("TopUI/img-ballonBack", Ease::OutBack);
        case HudPart::Counters:
            for (const auto* path : {"Moves-Container", "StarBar", "ScoreContainer", "LevelContainer"}) move(path);
    }
}

void Hud::reveal() {
    part("LevelContainer/txt-level")
        .get<LocaleText>()
        .SetLocaleFormattedTextID("txt_level", "###", std::to_string(session().LevelNo));
    layOut();
    for (const HudPart which : {HudPart::Counters, HudPart::Powers, HudPart::Pause}) slide(which, Slide::In);
    if (!bossLevel_) slide(HudPart::Character, Slide::In);
}

void Hud::GamePlayBannerPlacementUpdate(bool displayingBanner) {
    displayingBanner_ = displayingBanner;
    layOut();
}

bool Hud::isRaisedForBanner() const {
    return displayingBanner_ && !isLandscape() && !help().helpLevel && banner().isExtraTallDevice &&
           banner().isBannerDownloaded && isInternetAvailable();
}

float Hud::GetScreenHeight() const { return 2 * gameProcess().boardCam->get<Camera>().halfHeight(); }

float Hud::GetScreenWidth() const {
    const Vec2 pixels = Screen::size();
    return GetScreenHeight() * (isLandscape() ? pixels.x / pixels.y : pixels.y / pixels.x);
}

void Hud::layOut() {
    const HudLayout portrait = bossLevel_ ? HudLayout::PortraitWithBoss : HudLayout::Portrait;
    const HudLayout layout = isLandscape() ? HudLayout::Landscape : portrait;
    const float lift = isRaisedForBanner() ? bannerHeight : 0;

    gamePlayUI().get<Canvas>().setReference(isLandscape() ? landscapeReference : portraitReference);
    for (const Ref<HudPanel>& panel : panels_) panel->layOut(layout, panel->clearsBanner() ? lift : 0);
    if (!isLandscape()) part("Boss").scale = Vec2(portraitBossScale());
    arrangeObjectiveRows();
    arrangeTray();
    laidOut.raise();
}

void Hud::showComboPower(bool shown) const {
    comboPower().setActive(shown);
    arrangeTray();
}

// Without the combo power, the others share the room that it leaves at the tray's end.
void Hud::arrangeTray() const {
    const Vec2 along = isLandscape() ? Vec2(0, 1) : Vec2(1, 0);
    const auto shift = [&](Object& control, float share) {
        control.anchorMin = control.anchorMax = Vec2(0.5f) + along * (comboPower().activeSelf() ? 0 : share);
    };
    shift(dragon(), dragonShift);
    shift(powerButtons(), powerButtonsShift);
}

// Side by side in portrait, two by two in landscape; a row shrinks where its share of the room is narrower than it.
void Hud::arrangeObjectiveRows() const {
    const std::vector<Ref<Object>> rows = objectiveRows();
    const int count = static_cast<int>(rows.size());
    if (count == 0) return;
    const int columns = !isLandscape() ? count : count > landscapeRowColumns ? landscapeRowColumns : 1;
    const int lines = (count + columns - 1) / columns;
    const Vec2 room = ObjectiveRootContainer().size / Vec2(columns, lines);
    const auto scaleOf = [&](const Object& row) { return std::min(1.f, room.x / row.size.x); };
    const auto bossPlace = [&](int index) {
        return bossLevel_ && lines == 1 ? bossRowPlace(count, index) : std::nullopt;
    };

    // Against a boss the rows bend no further than the room leaves above and below them, round its middle.
    float deepest = 0;
    float shallowest = std::numeric_limits<float>::max();
    float spare = room.y;
    for (int index = 0; index < count; ++index) {
        const Object& row = *rows[static_cast<std::size_t>(index)];
        spare = std::min(spare, room.y - row.size.y * scaleOf(row));
        const float drop = bossPlace(index) ? bossPlace(index)->drop * room.x : 0;
        deepest = std::max(deepest, drop);
        shallowest = std::min(shallowest, drop);
    }
    const float bend = deepest > shallowest ? std::clamp(spare / (deepest - shallowest), 0.f, 1.f) : 0;
    const float middle = (deepest + shallowest) / 2;

    for (int index = 0; index < count; ++index) {
        Object& row = *rows[static_cast<std::size_t>(index)];
        const int line = index / columns;
        const int inLine = std::min(columns, count - line * columns);
        const Vec2 fromMiddle = Vec2(index % columns, -line) - Vec2(inLine - 1, 1 - lines) / 2.f;
        const std::optional<BossRowPlace> place = bossPlace(index);
        row.setXY(place ? Vec2(place->x * room.x, (middle - place->drop * room.x) * bend) : fromMiddle * room);
        row.scale = Vec2(scaleOf(row));
    }
}

void Hud::placeStarMarkers() const {
    int number = 0;
    for (const float share : starMarkerShares(level().general.starTarget)) {
        Object& marker = *star(++number).parent();
        marker.anchorMin.x = marker.anchorMax.x = share;
    }
}

std::vector<Ref<Object>> Hud::standingParts() const {
    std::vector<Ref<Object>> parts;
    for (const std::string_view path : {"TopUI/ObjectiveClouds", "LevelContainer", "ScoreContainer",
                                        "TournamentProgress", "StarTournamentProgress", "BottomUI", "btn-Pause"})
        parts.push_back(&part(path));
    return parts;
}

}  // namespace puffmere
