// Lettering on the kit's coloured plates: <Ink on="go"/> gives its object's text the outline that goes with one.
#include "core/ink.h"

#include "engine/render/image.h"
#include "prelude/prelude.h"

namespace puffmere {
namespace {

// Both the markup check and inkOn look plates up here, so a name must have a row to be accepted by
// either.
constexpr std::pair<std::string_view, std::uint32_t> outlines[] = {
    {"go", 0x1a7020},   {"berry", 0x8d1257}, {"gold", 0xa85f00},   {"sky", 0x14569e},   {"plum", 0x3a1a78},
    {"grey", 0x5d6380}, {"red", 0x94101f},   {"orange", 0xb84a00}, {"cream", 0x5428ad},
};

class Ink : public Component {
    void configure(const Markup& markup) override {
        markup.read("on", plate_);
        // An unknown plate is reported here because onCreate drops the false that inkOn returns
        // for it.
        if (std::ranges::find(outlines, plate_, &std::pair<std::string_view, std::uint32_t>::first) ==
            std::end(outlines))
            markup.complain(fmt::format("there is no ink for a plate {}", plate_));
    }
    void onCreate() override { inkOn(get<Text>(), plate_); }

    std::string plate_ = "plum";
};
REGISTER_COMPONENT(Ink);

}  // namespace

bool inkOn(engine::Text& text, std::string_view plate) {
    const auto found = std::ranges::find(outlines, plate, &std::pair<std::string_view, std::uint32_t>::first);
    if (found == std::end(outlines)) return false;
    text.outline = Rgba::hex(found->second);
    return true;
}

// The colour "sky" sets the sprite "button-sky" and the outline 0x14569e. Only direct children are
// visited, so text nested deeper keeps its outline, as does all text when the colour has no row in
// the table.
void colourButton(engine::Object& button, std::string_view colour) {
    button.get<Image>().setSprite(fmt::format("button-{}", colour));
    for (const auto& child : button.childList())
        if (auto* text = child->tryGet<Text>()) inkOn(*text, colour);
}

}  // namespace puffmere
