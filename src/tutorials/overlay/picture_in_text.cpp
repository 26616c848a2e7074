// A help box whose text keeps a gap of spaces for its picture: the picture sits in the widest gap of the first line,
// at the height of the letters, wherever the language's font and the box's size put that gap.
#include "engine/render/text.h"
#include "engine/render/text_layout.h"

namespace puffmere {
namespace {

// The picture as drawn in the box's round frame, in design pixels.
constexpr float pictureSize = 88;
// Of the letters' size: how tall the picture stands in the line.
constexpr float pictureHeight = 1.8f;
// Of the letters' size: the middle of a line of capitals above its baseline.
constexpr float middleOfLine = 0.35f;

struct Gap {
    float from = 0;
    float to = 0;
    float letterSize = 0;
};

// The widest run of spaces between two words of the line, from the line's start.
std::optional<Gap> widestGap(const TextLayout::Line& line) {
    std::optional<Gap> widest;
    const auto& letters = line.letters;
    for (std::size_t first = 0; first < letters.size(); ++first) {
        if (letters[first].character != U' ' || first == 0) continue;
        std::size_t end = first;
        while (end < letters.size() && letters[end].character == U' ') ++end;
        if (end == letters.size()) break;
        const Gap gap{letters[first].x, letters[end].x, letters[first].size};
        if (!widest || gap.to - gap.from > widest->to - widest->from) widest = gap;
        first = end;
    }
    return widest;
}

}  // namespace

class PictureInText : public Component {
protected:
    void lateUpdate() override {
        const Ref<Object> circle = object().find("circle");
        const Ref<Object> holder = object().find("HelpText");
        const Text* text = holder ? holder->tryGet<Text>() : nullptr;
        if (!circle || !text || text->layout().lines.empty()) return;
        const TextLayout::Line& line = text->layout().lines.front();
        const std::optional<Gap> gap = widestGap(line);
        circle->setActive(gap.has_value());
        if (!gap) return;
        const Rect block = text->bounds();
        const float lineStart = block.min.x + (block.size().x - line.width) * alignmentShare(text->align);
        const Vec2 middle{lineStart + (gap->from + gap->to) / 2,
                          block.max.y - line.baseline + gap->letterSize * middleOfLine};
        const float across = std::min(gap->to - gap->from, gap->letterSize * pictureHeight);
        circle->setXY(Vec2(holder->position) + middle);
        circle->scale = Vec2(across / pictureSize);
    }

private:
    static float alignmentShare(Text::Align align) {
        switch (align) {
            case Text::Align::Left: return 0;
            case Text::Align::Right: return 1;
            default: return 0.5f;
        }
    }
};

REGISTER_COMPONENT(PictureInText);

}  // namespace puffmere
