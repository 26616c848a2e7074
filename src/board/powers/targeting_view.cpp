/*
 * Darkens the level, explains the selected power and makes its targets wobble, then undoes all
 * three. startTapToGeneratePowerAnim fills PowerInfo (outside tutorials), BlackBgDynamic and
 * wobbling_, and endTapToGeneratePowerAnim empties them, so a second end finds nothing left to
 * close. A power that moves pieces earlier can call stopWobbling alone, while the panel and the
 * veil stay.
 */
#include "board/powers/targeting_view.h"

#include "board/destruction/cell_damage.h"
#include "board/flow/hud.h"
#include "board/flow/level_services.h"
#include "board/game_play.h"
#include "board/model/grid.h"
#include "board/powers/targets.h"
#include "core/game_controller.h"
#include "engine/render/animator.h"
#include "engine/render/image.h"
#include "layout/layout.h"
#include "layout/orientation_detector.h"
#include "locale/locale_text.h"

namespace puffmere {

namespace {

constexpr float veilDarkness = 0.7f;
constexpr float veilFadeIn = 0.2f;
constexpr float veilFadeOut = 0.3f;

constexpr std::string_view wobbleTween = "wobble";
constexpr float wobbleAngle = 9;
constexpr float wobbleTime = 0.2f;

// A boss stands where the panel would, so it covers the counters instead.
const TemplateArguments besideBoss{{"portraitX", "-94"}, {"portraitWidth", "444"}, {"landscapeY", "22"}};

// The explanation of the selected power. It has a panel for each orientation, and a <PowerData> row for each power.
class SetPowerInfo : public Layout {
public:
    void SetPowerInfoData(GameRewardType powerType) const {
        const auto row = std::ranges::find(PowerData, static_cast<int>(powerType), &Row::Type);
        // A power without a row leaves the panels with what their template shows.
        if (row == PowerData.end()) return;
        // Fills the hidden orientation's panel too, so turning the screen needs only the switch in
        // layOut.
        for (const Ref<Object>& panel : object().children()) {
            panel->get<Image>("PowerIcon").setSprite(row->ImageName);
            panel->get<LocaleText>("HeaderText").SetLocaleTextID(row->HeaderTextTag);
            panel->get<LocaleText>("BodyText").SetLocaleTextID(row->BodyTextTag);
        }
    }

    void slideAway() {
        get<Animator>().play("out");
        // Asked for after play, so that the panel lives as long as the clip that slides it out.
        object().destroy(get<Animator>().length());
    }

private:
    struct Row {
        int Type = 0;
        std::string ImageName;
        std::string HeaderTextTag;
        std::string BodyTextTag;
    };

    void configure(const Markup& markup) override {
        for (const Markup& element : markup.children) {
            Row& row = PowerData.emplace_back();
            element.read("Type", row.Type);
            element.read("ImageName", row.ImageName);
            element.read("HeaderTextTag", row.HeaderTextTag);
            element.read("BodyTextTag", row.BodyTextTag);
        }
    }

    void layOut() override {
        child("P-powerInfo").setActive(!isLandscape());
        child("L-powerInfo").setActive(isLandscape());
    }

    std::vector<Row> PowerData;
};
REGISTER_COMPONENT(SetPowerInfo);

// The panel takes her place.
void slideCharacter(Slide way) {
    if (!isBossLevel()) hud().slide(HudPart::Character, way);
}

// Touches only an ObjB that has a look; other pieces are passed over.
void setOwnAnimation(const Piece& piece, bool on) {
    if (piece.kind == PieceKind::ObjB && piece.look()) piece.look()->get<Animator>().setEnabled(on);
}

}  // namespace

Object& lowerVeil() {
    Object& veil = instantiate("Prefabs/GamePlay/BlackBg", gamePlay().object());
    veil.opacity = 0;
    fadeTo(veil, veilDarkness, veilFadeIn).ease(Ease::Linear);
    return veil;
}

void liftVeil(Ref<Object> veil) {
    if (!veil) return;
    // A veil lifted within its 0.2 s fade-in would otherwise have two fades pulling at its
    // opacity.
    stopTweens(veil);
    fadeTo(veil, 0, veilFadeOut).ease(Ease::Linear).thenDestroy();
}

void TargetingView::startTapToGeneratePowerAnim(GameRewardType power) {
    // A tutorial does its own explaining.
    if (!controller().isHelpOnScreen) {
        PowerInfo = instantiate("Powers/Info", hud().gamePlayUI(), isBossLevel() ? besideBoss : TemplateArguments{});
        PowerInfo->get<SetPowerInfo>().SetPowerInfoData(power);
        slideCharacter(Slide::Out);
    }
    // A veil left from an earlier selection fades out here, before its reference is overwritten;
    // with none, liftVeil returns at once.
    liftVeil(BlackBgDynamic);
    BlackBgDynamic = lowerVeil();
    for (const BlockManager* cell : grid().cells()) {
        if (marksAsTarget(power, *cell)) wobble(cell->_Candy, power == GameRewardType::Scissor);
    }
}

// Swings from 9 to -9 degrees in 0.2 s and back again, 0.4 s for a full sway. The tween is named
// so that stopWobbling can end it alone.
void TargetingView::wobble(Ref<Piece> piece, bool holdStill) {
    if (holdStill) setOwnAnimation(*piece, false);
    piece->object().rotation = wobbleAngle;
    rotateTo(piece, -wobbleAngle, wobbleTime).ease(Ease::Linear).pingPong().named(wobbleTween);
    wobbling_.push_back(std::move(piece));
}

// Their other tweens go on: by now they may be falling.
void TargetingView::stopWobbling() {
    // The list is emptied before the loop, so a later call does nothing, as when the swap stops
    // the wobble first and closes the view afterwards.
    for (const Ref<Piece>& piece : std::exchange(wobbling_, {})) {
        // A piece may have been destroyed while it was listed.
        if (!piece) continue;
        stopTweens(piece, wobbleTween);
        piece->object().rotation = 0;
        setOwnAnimation(*piece, true);
    }
}

void TargetingView::endTapToGeneratePowerAnim() {
    // The character comes back only if there was a panel to send her away; a selection made under
    // a tutorial opens none.
    if (const Ref<Object> panel = std::exchange(PowerInfo, nullptr)) {
        panel->get<SetPowerInfo>().slideAway();
        slideCharacter(Slide::In);
    }
    cellDamage().usedPowerOnButterfly = false;
    stopWobbling();
    liftVeil(std::exchange(BlackBgDynamic, nullptr));
}

}  // namespace puffmere
