#include "board/flow/praise.h"

#include "app/core/constants.h"
#include "app/core/profile.h"
#include "board/flow/hud.h"
#include "board/flow/level_character.h"
#include "board/model/shuffle.h"
#include "board/sounds.h"
#include "engine/render/text.h"

namespace puffmere {
namespace {

// In the order of PraiseId.
constexpr std::array praiseTemplates{"welldoneTxt", "perfectTxt", "fantasticTxt", "amazingTxt"};

constexpr float praiseTime = 1.2f;

// These players get their first episode without it.
bool praiseIsUnwelcome() {
    return (session().CountryCode == "JA" || session().CountryCode == "KO") &&
           session().LevelNo <= Constants::TotalLevelsInEpisode;
}

Object& makeBanner(std::string_view name) {
    return instantiate(fmt::format("Prefabs/GamePlay/{}", name), hud().stage());
}

}  // namespace

std::optional<PraiseId> praiseFor(int continuesMatches, float draw) {
    const bool milder = draw > 6;
    if (continuesMatches >= 8) return PraiseId::Amazing;
    if (continuesMatches >= 6) return milder ? PraiseId::Fantastic : PraiseId::Amazing;
    if (continuesMatches >= 4) return milder ? PraiseId::WellDone : PraiseId::Fantastic;
    return std::nullopt;
}

void Praise::onBoardBuilt() { start(makeLetters()); }

Routine Praise::makeLetters() {
    if (praiseIsUnwelcome()) co_return;
    for (const char* name : praiseTemplates) {
        co_await nextFrame();
        Object& banner = makeBanner(name);
        for (const Ref<Text>& text : banner.all<Text>()) text->makeLetters();
        banner.destroy();
    }
}

void Praise::praiseCascade(int continuesMatches, float draw) {
    if (fiveMoveRemain || boardShuffle().showsBanner()) return;
    if (const auto id = praiseFor(continuesMatches, draw)) start(showSatisfaction(*id));
}

Routine Praise::showSatisfaction(PraiseId id) {
    if (praiseIsUnwelcome()) co_return;
    start(satCoroutine());
    const int number = static_cast<int>(id);
    if (id == PraiseId::Amazing) {
        levelCharacter().playAudio(Reaction::Power);
    } else {
        levelCharacter().playAudio(Reaction::Star, number);
    }
    co_await inlined(showBanner(makeBanner(praiseTemplates.at(number - 1))));
}

Routine Praise::satCoroutine() {
    satOnScreen = true;
    co_await seconds(praiseTime);
    satOnScreen = false;
}

Routine Praise::warnOfFiveMoves() {
    co_await until([this] { return !satOnScreen; });
    fiveMoveRemain = makeBanner("fiveMoveTxt");
    co_await inlined(showBanner(fiveMoveRemain));
    fiveMoveRemain = nullptr;
}

Routine Praise::showBanner(Ref<Object> banner) {
    scaleTo(banner, 0, 0.8f).reversed().ease(Ease::OutElastic).realTime();
    co_await seconds(0.5f);
    PlayClip("objectiveInst");
    co_await seconds(0.5f);
    scaleTo(banner, 0, 0.3f).ease(Ease::InSine).realTime();
    co_await seconds(1);
    banner->destroy();
}

}  // namespace puffmere
