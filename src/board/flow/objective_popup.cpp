/*
 * Runs the introduction of the objectives as one timed routine, the guide's or the boss's. Both
 * build a prefab on the HUD's stage, fly pictures of the objectives to their places in the HUD
 * panel, show the real panel and then destroy what they built. The guide's waits end early once
 * the intro is marked as skipped, while the boss's are plain waits. The steps share
 * objectiveInstruction, which is meant to last for one show only.
 */
#include "board/flow/objective_popup.h"

#include "board/flow/hud.h"
#include "board/flow/intro.h"
#include "board/flow/jingle.h"
#include "board/flow/level_services.h"
#include "board/sounds.h"
#include "engine/render/animator.h"
#include "engine/render/image.h"
#include "level/level_document.h"

namespace puffmere {
namespace {

// Design pixels.
constexpr float guideEntry = -480;
constexpr float guideExit = 1440;
constexpr float bossExit = -1500;
constexpr float bossIconSpacing = 115;
constexpr float scaleInCloud = 1.2f;

constexpr std::array dots{"dot1", "dot2", "dot3"};

// After a skip, this wait and the later ones end as soon as they are tested. The routine still
// runs through its remaining steps, so the panel is shown and the prefab is destroyed as usual.
Routine waitUnlessSkipped(float duration) {
    const double end = Time::now() + duration;
    co_await until([end] { return intro().skip || Time::reached(end, Clock::Game); });
}

InlinedRoutine pause(float duration) { return inlined(waitUnlessSkipped(duration)); }

// The delays chain four scalings: up to 1.2 by 0.1 s, back to 1 by 0.2 s, up to 1.1 by 0.3 s, and
// to rest at 1 by 0.5 s.
void pulse(Object& cloud) {
    scaleTo(cloud, 1.2f, 0.1f);
    scaleTo(cloud, 1, 0.1f).delay(0.1f).ease(Ease::OutBack);
    scaleTo(cloud, 1.1f, 0.1f).delay(0.2f);
    scaleTo(cloud, 1, 0.2f).delay(0.3f).ease(Ease::OutBack);
}

}  // namespace

Routine ObjectivePopup::show() { return isBossLevel() ? bossPopup() : guidePopup(); }

Routine ObjectivePopup::guidePopup() {
    objectiveInstruction = instantiate("Prefabs/GamePlay/objInstruction", hud().stage());
    const Ref<Object> girl = objectiveInstruction->child("girl");
    const Ref<Object> cloud = objectiveInstruction->child("cloud");
    const Ref<Object> copy = copyPanelInto(*cloud);
    playJingle("introSound1");
    // Reversed, the tween starts at the offset and ends where the prefab has placed her, so she
    // comes in from 480 design pixels to the left.
    moveXTo(girl, girl->position.x + guideEntry, 0.5f).reversed().ease(Ease::OutBack);
    PlayClip("girlCome");
    co_await pause(0.5f);

    for (const char* dot : dots) {
        objectiveInstruction->child(dot).show();
        co_await pause(0.1f);
    }
    cloud->show();
    pulse(*cloud);
    girl->get<Animator>("Guide").trigger("think");
    PlayClip("girlThink");
    co_await pause(1.2f);

    girl->get<Animator>("Guide").trigger("ready");
    co_await pause(0.3f);
    // This only starts tweens and returns. The last of them ends after 0.8 s, and the two pauses
    // below add up to 1 s, so without a skip the copy has landed before the real panel shows.
    flyAway(*copy);
    PlayClip("girlGone");
    co_await pause(0.3f);
    PlayClip("objGoingOnTop");
    co_await pause(0.7f);

    // The panel appears a moment before the copy goes, so that the objectives do not flicker out
    // in between.
    hud().ObjectiveRootContainer().show();
    co_await pause(0.1f);
    copy->destroy();
    objectiveInstruction->destroy();
}

Ref<Object> ObjectivePopup::copyPanelInto(Object& cloud) const {
    Object& holder = cloud.child("Objectives");
    Object& copy = hud().ObjectiveRootContainer().clone(holder);
    // The clone brings the anchors and position it had in the HUD, which mean nothing under this
    // parent, so it is centred afresh.
    copy.anchorMin = copy.anchorMax = Vec2(0.5f);
    copy.setXY(Vec2(0));
    copy.scale = Vec2(scaleInCloud);
    copy.show();
    for (const Ref<Object>& row : copy.children()) {
        if (!row->activeSelf()) continue;
        Object& backlight = instantiate("Effects/Objbacklit", row);
        backlight.setWorldXY(row->child("img-objective").worldPosition());
        // First among its siblings, so that it lies behind the row's picture.
        backlight.setSiblingIndex(0);
    }
    return copy;
}

void ObjectivePopup::flyAway(Object& copy) {
    hud().slide(HudPart::Plate, Slide::In);
    // The cloud is about to fade, and the copy must stay visible on its way to the panel.
    copy.setParent(objectiveInstruction);
    moveTo(copy, Vec2(hud().ObjectiveRootContainer().worldPosition()), 0.7f).world().ease(Ease::InSine);
    scaleTo(copy, 1, 0.5f).delay(0.3f).ease(Ease::InSine);
    for (const Ref<Object>& row : copy.children()) {
        if (const Ref<Object> backlight = row->find("Objbacklit")) fadeTo(backlight, 0, 0.6f).ease(Ease::Linear);
    }
    tweenValue(objectiveInstruction, 1, 0, 0.5f, [this](float alpha) { updateCloudOpecity(alpha); })
        .ease(Ease::Linear)
        .realTime();

    Object& girl = objectiveInstruction->child("girl");
    girl.get<Animator>("Guide").trigger("run");
    moveXTo(girl, girl.position.x + guideExit, 0.5f).ease(Ease::InSine);
    // After a skip the prefab is destroyed almost at once, so these effects are not worth
    // starting.
    if (intro().skip) return;
    girl.child("girl run dust").show();
    objectiveInstruction->child("girl run").show();
}

// One falling value drives a cross-fade: at alpha 0.25 the listed parts stand at 0.25 and girlBlur
// at 0.75.
void ObjectivePopup::updateCloudOpecity(float alpha) const {
    for (const char* part : {"dot1", "dot2", "dot3", "cloud", "black"})
        objectiveInstruction->child(part).opacity = alpha;
    objectiveInstruction->child("girl/girlBlur").opacity = 1 - alpha;
}

Routine ObjectivePopup::bossPopup() {
    PlayClip("entryCountdown");
    objectiveInstruction = instantiate("Prefabs/GamePlay/objInstructionBoss", hud().stage(),
                                       {{"boss", static_cast<int>(level().boss.mode)}});
    const Ref<Object> clown = objectiveInstruction->child("Boss");
    const Ref<Object> objRoot = clown->child("objRoot");
    std::vector<Ref<Object>> rows = hud().objectiveRows();
    // Rows beyond the icons that the prefab offers are dropped: with 5 rows and 4 icons, the first
    // 4 are shown.
    rows.resize(std::min(rows.size(), static_cast<std::size_t>(objRoot->childCount())));
    const int count = static_cast<int>(rows.size());
    const auto panelIcon = [&](int index) -> Object& { return rows.at(index)->child("img-objective"); };

    for (int index = 0; index < count; ++index) {
        Object& icon = objRoot->child(index);
        icon.get<Image>().setSprite(panelIcon(index).get<Image>().sprite());
        // Centres the icons on x = 0: three stand at -115, 0 and 115, two at -57.5 and 57.5.
        icon.position.x = static_cast<float>(2 * index - (count - 1)) / 2 * bossIconSpacing;
        icon.show();
    }
    PlayClip("objPopUpEntry");
    moveYTo(clown, 0, 0.4f).ease(Ease::OutCubic);
    co_await seconds(0.5f);

    hud().slide(HudPart::Plate, Slide::In);
    // Taken off the clown, so that his exit below does not carry the icons away with him.
    objRoot->setParent(objectiveInstruction);
    fadeTo(clown->child("Sign"), 0, 0.4f).delay(0.9f).ease(Ease::Linear);
    for (int index = 0; index < count; ++index) {
        Object& icon = objRoot->child(index);
        moveTo(icon, Vec2(panelIcon(index).worldPosition()), 1).world().ease(Ease::Linear);
        resizeTo(icon, panelIcon(index).size * rows.at(index)->scale, 1).ease(Ease::Linear);
    }
    // Covers the flight of 1 s and the sign's fade, which ends at 0.9 + 0.4 = 1.3 s.
    co_await seconds(1.5f);

    moveYTo(clown, bossExit, 1).ease(Ease::InCubic);
    fadeTo(objectiveInstruction->child("black"), 0, 0.8f).ease(Ease::Linear);
    PlayClip("objPopUpExit");
    co_await seconds(0.2f);
    hud().ObjectiveRootContainer().show();
    objRoot->destroy();
    // With the 0.2 s above this makes 1 s, the length of the clown's exit, so he is gone before
    // the prefab is destroyed.
    co_await seconds(0.8f);
    objectiveInstruction->destroy();
}

}  // namespace puffmere
