/*
 * Chooses a banner by a cascade's depth and a drawn number, and shows it with a sound from the
 * guide. Two fields time the banners against each other: the warning of five moves waits until
 * satOnScreen clears, and praise is refused while fiveMoveRemain is set. The letters are made
 * ahead when the board is built, one banner a frame.
 */
#include "board/flow/praise.h"

#include "board/flow/hud.h"
#include "board/flow/level_character.h"
#include "board/model/shuffle.h"
#include "board/sounds.h"
#include "core/constants.h"
#include "core/profile.h"
#include "engine/render/text.h"
#include "platform/device.h"

namespace puffmere {
namespace {

// In the order of PraiseId.
constexpr std::array praiseTemplates{"welldoneTxt", "perfectTxt", "fantasticTxt", "amazingTxt"};

constexpr float praiseTime = 1.2f;
// A cascade this deep or deeper is praised as this one is.
constexpr int deepestPraised = 8;

// A banner grows from nothing past its size and back, and shrinks away.
constexpr Ease growEase = Ease::OutElastic;
constexpr Ease shrinkEase = Ease::InSine;

// These players get their first episode without it.
bool praiseIsUnwelcome() {
    const std::string country = device().countryCode();
    return (country == "JA" || country == "KO") && session().LevelNo <= Constants::TotalLevelsInEpisode;
}

Object& makeBanner(std::string_view name) {
    return instantiate(fmt::format("Prefabs/GamePlay/{}", name), hud().stage());
}

}  // namespace

// With a draw of 3, depths 4 and 5 give Fantastic, 6 and 7 Amazing. With a draw of 8 they give
// WellDone and Fantastic. A draw of exactly 6 is not yet milder.
std::optional<PraiseId> praiseFor(int continuesMatches, float draw) {
    const bool milder = draw > 6;
    if (continuesMatches >= deepestPraised) return PraiseId::Amazing;
    if (continuesMatches >= 6) return milder ? PraiseId::Fantastic : PraiseId::Amazing;
    if (continuesMatches >= 4) return milder ? PraiseId::WellDone : PraiseId::Fantastic;
    return std::nullopt;
}

void Praise::onBoardBuilt() { start(makeLetters()); }

Routine Praise::makeLetters() {
    // The elastic ease overshoots its goal, so the scales to prepare for reach beyond 0 to 1.
    const Span grown = easedSpan(growEase, 0, 1), shrunk = easedSpan(shrinkEase, 1, 0);
    const auto make = [&](std::string_view name) {
        Object& banner = makeBanner(name);
        for (const Ref<Text>& text : banner.all<Text>()) {
            text->makeLetters(std::min(grown.least, shrunk.least), std::max(grown.most, shrunk.most));
        }
        banner.destroy();
    };
    co_await nextFrame();
    make("fiveMoveTxt");
    if (praiseIsUnwelcome()) co_return;
    // Only the words that some cascade asks for.
    std::set<PraiseId> asked;
    for (int depth = 0; depth <= deepestPraised; ++depth) {
        // One draw from each side of the limit in praiseFor is enough to meet each of its results.
        for (const float draw : {1.f, 10.f}) {
            if (const auto id = praiseFor(depth, draw)) asked.insert(*id);
        }
    }
    for (const PraiseId id : asked) {
        co_await nextFrame();
        // PraiseId counts from 1 and the array from 0: Fantastic, 3, is at index 2.
        make(praiseTemplates.at(static_cast<std::size_t>(id) - 1));
    }
}

void Praise::praiseCascade(int continuesMatches, float draw) {
    // Praise refused here is dropped, not queued.
    if (fiveMoveRemain || boardShuffle().showsBanner()) return;
    if (const auto id = praiseFor(continuesMatches, draw)) start(showSatisfaction(*id));
}

Routine Praise::showSatisfaction(PraiseId id) {
    if (praiseIsUnwelcome()) co_return;
    // Started, not awaited, so that the flag runs beside the banner. It clears after 1.2 s, while
    // the banner shrinks from 1 s to 1.3 s and is destroyed at 2 s.
    start(satCoroutine());
    const int number = static_cast<int>(id);
    if (id == PraiseId::Amazing) {
        // Star knows only the numbers 1 to 3, so Amazing, which is 4, takes another reaction.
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
    // Must be cleared, since praiseCascade reads a set reference as a warning still on screen.
    fiveMoveRemain = nullptr;
}

Routine Praise::showBanner(Ref<Object> banner) {
    scaleTo(banner, 0, 0.8f).reversed().ease(growEase).realTime();
    co_await seconds(0.5f);
    PlayClip("objectiveInst");
    co_await seconds(0.5f);
    scaleTo(banner, 0, 0.3f).ease(shrinkEase).realTime();
    co_await seconds(1);
    banner->destroy();
}

}  // namespace puffmere
