// Lettering on the kit's coloured plates: <Ink on="go"/> gives its object's text the outline that goes with one.
#include "engine/render/text.h"
#include "prelude/prelude.h"

namespace puffmere {
namespace {

class Ink : public Component {
    void configure(const Markup& markup) override {
        markup.read("on", outline_,
                    {{"go", 0x1a7020},
                     {"berry", 0x8d1257},
                     {"gold", 0xa85f00},
                     {"sky", 0x14569e},
                     {"plum", 0x3a1a78},
                     {"grey", 0x5d6380},
                     {"red", 0x94101f},
                     {"orange", 0xb84a00},
                     {"cream", 0x5428ad}});
    }
    void onCreate() override { get<Text>().outline = Rgba::hex(outline_); }

    std::uint32_t outline_ = 0x3a1a78;
};
REGISTER_COMPONENT(Ink);

}  // namespace
}  // namespace puffmere
