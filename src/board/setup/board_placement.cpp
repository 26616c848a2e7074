#include "board/setup/board_placement.h"

#include "board/game_process.h"
#include "layout/orientation_detector.h"
#include "level/level_document.h"

namespace puffmere {
namespace {

constexpr int longestFullSizeSide = 7;
constexpr float longestSide = 9;
constexpr float largeBoardScale = 0.889f;

// The camera stands aside to leave room for the panels: above the board in portrait, to its left in landscape.
const Vec2 portraitCamera{0, 0.45f};
const Vec2 landscapeCamera{-0.5f, 0};

// A board that is longer than any the screen was laid out for takes the room of the longest.
float boardScale(const BoardLayout& board) {
    const int side = std::max(board.rows, board.columns);
    if (side <= longestFullSizeSide) return 1;
    return largeBoardScale * std::min(1.f, longestSide / static_cast<float>(side));
}

}  // namespace

void BoardPlacement::onCreate() {
    listenWhileLive(OrientationDetector::OnOrientationChanged, [this](auto) { SetBoardPosition(); });
}

void BoardPlacement::setUp(const LevelDocument& document) {
    gameProcess().gameBoard->scale = Vec2(boardScale(document.board));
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
