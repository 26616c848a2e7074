#include "board/setup/board_placement.h"

#include "board/game_process.h"
#include "level/level_document.h"
#include "locale/orientation_detector.h"

namespace puffmere {
namespace {

constexpr float largeBoardScale = 0.889f;

// The camera stands aside to leave room for the panels: above the board in portrait, to its left in landscape.
const Vec2 portraitCamera{0, 0.45f};
const Vec2 landscapeCamera{-0.5f, 0};

bool needsShrinking(int cells) { return cells == 8 || cells == 9; }

}  // namespace

void BoardPlacement::onCreate() {
    listenWhileLive(OrientationDetector::OnOrientationChanged, [this](auto) { SetBoardPosition(); });
}

void BoardPlacement::setUp(const LevelDocument& document) {
    if (needsShrinking(document.board.rows) || needsShrinking(document.board.columns)) {
        gameProcess().gameBoard->scale = Vec2(largeBoardScale);
    }
    SetBoardPosition();
}

void BoardPlacement::SetBoardPosition() {
    GameProcess& process = gameProcess();
    process.boardCamDiff = isLandscape() ? landscapeCamera : portraitCamera;
    if (process.boardCam) process.boardCam->setXY(process.boardCamDiff);
    if (isLandscape()) process.gameBoard->setXY(Vec2(0));
}

void BoardPlacement::setBoardCamPos() {
    GameProcess& process = gameProcess();
    const float boardCamYPos = process.gameBoard->position.y;
    process.gameBoard->setXY(Vec2(0));
    process.gameBoard->child("MaskObject").position.y += boardCamYPos;
    for (const Ref<Object>& root : {process._BlockRoot, process._CandyRoot, process._GarbaseRoot}) {
        for (const Ref<Object>& child : root->children()) child->position.y += boardCamYPos;
    }
}

}  // namespace puffmere
