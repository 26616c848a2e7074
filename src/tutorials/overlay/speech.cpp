/*
 * Makes the pictures for a help box, each a function that fills the round frame when it is called,
 * and picks the box's template.
 */
#include "tutorials/overlay/speech.h"

#include "engine/render/image.h"

namespace puffmere {
namespace {

constexpr float pictureSize = 88;
constexpr float cellSize = 0.79f;

}  // namespace

// The function keeps only the view, so the characters behind `sprite` must outlive it, as those of
// a literal do.
Picture spritePicture(std::string_view sprite) {
    return [sprite](Object& circle) {
        Object& picture = Object::create("picture", circle);
        picture.size = Vec2(pictureSize);
        Image& image = picture.add<Image>();
        image.fit = Image::Fit::Inside;
        image.setSprite(sprite);
    };
}

Picture templatePicture(std::string_view path, TemplateArguments arguments, float cellsAcross) {
    return [=](Object& circle) { instantiate(path, worldFrame(circle, cellsAcross), arguments).setXY(Vec2(0)); };
}

Object& worldFrame(Object& circle, float cellsAcross) {
    Object& picture = Object::create("picture", circle);
    // For one cell across this is 88 / 0.79, about 111, so a child 0.79 units wide fills 88 design
    // pixels.
    picture.scale = Vec2(pictureSize / (cellSize * cellsAcross));
    return picture;
}

std::string_view Speech::boxTemplate() const {
    if (!box.empty()) return box;
    return picture ? "Prefabs/GamePlay/HelpBox2" : "Prefabs/GamePlay/HelpBox1";
}

}  // namespace puffmere
