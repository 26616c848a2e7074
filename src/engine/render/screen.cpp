/*
 * Keeps the game's size and the window's size apart: window changes and unlocking both go through
 * followWindow, while pictureArea and fromWindow translate between the two when a rotation lock
 * makes them differ.
 */
#include "engine/render/screen.h"

#include "engine/core/run_state.h"
#include "engine/render/canvas.h"

namespace engine {
namespace {

const StartsOver screenStartsOver{Screen::startOver, Reach::Process};

}  // namespace

void Screen::startOver() {
    dpi = 96;
    size_ = designSize;
    windowSize_ = designSize;
    rotationLocked_ = false;
}

void Screen::setRotationLocked(bool locked) {
    rotationLocked_ = locked;
    followWindow();
}

void Screen::turn() {
    rotationLocked_ = true;
    size_ = {size_.y, size_.x};
    Canvas::fitAll();
    resized.raise();
}

void Screen::setWindowSize(Vec2 pixels) {
    // At least one pixel each way, since size_ can take this value and pictureArea divides by it.
    windowSize_ = glm::max(glm::round(pixels), Vec2(1));
    followWindow();
}

void Screen::followWindow() {
    const bool wouldTurn = (windowSize_.x > windowSize_.y) != landscape();
    if (windowSize_ == size_ || (rotationLocked_ && wouldTurn)) return;
    size_ = windowSize_;
    Canvas::fitAll();
    resized.raise();
}

Rect Screen::pictureArea() {
    const Vec2 room = windowSize_ / size_;
    // The smaller ratio fits both ways: 640x960 in a 960x640 window gives 427x640 at (266, 0).
    const Vec2 size = glm::round(size_ * std::min(room.x, room.y));
    const Vec2 corner = glm::floor((windowSize_ - size) / 2.f);
    return {corner, corner + size};
}

Vec2 Screen::fromWindow(Vec2 windowPoint) {
    const Rect area = pictureArea();
    return (windowPoint - area.min) * size_ / area.size();
}

}  // namespace engine
