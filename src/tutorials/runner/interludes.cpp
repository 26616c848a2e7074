/*
 * Routines for the time after an answer, when the board plays out the move.
 */
#include "tutorials/runner/interludes.h"

#include "tutorials/runner/step_view.h"
#include "tutorials/runner/tutorial.h"

namespace puffmere {
namespace {

constexpr float lingerTime = 1;

}  // namespace

void keepLit(Tutorial& tutorial, const std::vector<CellPos>& cells) {
    tutorial.overlay().dim();
    for (const CellPos cell : cells) tutorial.overlay().light(spotOf(cell));
}

Routine watchCells(Ref<Tutorial> tutorial, std::vector<CellPos> cells) {
    keepLit(*tutorial, cells);
    co_await until(boardIsAtRest);
    co_await seconds(lingerTime);
    tutorial->overlay().clear();
}

Routine awaitEffect(Ref<Tutorial> tutorial, std::function<bool()> happened) {
    // Rest also ends the wait, or a move that brings nothing about would hold the script here for
    // good.
    co_await until([happened] { return happened() || boardIsAtRest(); });
    // Checked again since either may have ended the wait; here the spotlight stays.
    if (happened()) co_return;
    tutorial->overlay().clear();
    co_await inlined(tutorial->letPlayUntil(happened));
}

}  // namespace puffmere
