#include "locale/text_wrap.h"
#include "support/test.h"

namespace puffmere {
namespace {

TEST(MeasuredWrap, EachComponentBreaksAsItsTemplatesExpect) {
    defineTemplate("Wrapped", R"(<Object><Text fontSize="0.4"/><WrapTextMesh/><s_wrapText/></Object>)");
    Object& label = instantiate("Wrapped");
    Text& text = label.get<Text>();
    auto& mesh = label.get<WrapTextMesh>();
    auto& plain = label.get<s_wrapText>();

    struct Case {
        float width;
        std::string wrapTextMesh, sWrapText;
    };
    const Case cases[] = {
        {0, "red blue green", "red blue green"},
        {1000, "red blue green ", "red blue green "},
        // Too narrow for any word: one to a line, and the plain wrap even leaves the first line empty.
        {0.01f, "red \nblue \ngreen ", "\nred \nblue \ngreen "},
    };
    for (const Case& row : cases) {
        mesh.TextWrapWidth = plain.TextWrapWidth = row.width;
        mesh.WrapText("red blue green");
        EXPECT_EQ(text.text(), row.wrapTextMesh) << row.width;
        text.setText("red blue green");
        plain.Wrap();
        EXPECT_EQ(text.text(), row.sWrapText) << row.width;
    }

    // Two words that fit together, but not with the third.
    text.setText("red blue ");
    mesh.TextWrapWidth = text.measure().x + 0.001f;
    label.rotation = 90;
    mesh.WrapText("red blue green");
    EXPECT_EQ(text.text(), "red blue \ngreen ");
    EXPECT_EQ(label.rotation, 90);

    label.scale = Vec2(10);
    mesh.WrapText("red blue green");
    EXPECT_EQ(text.text(), "red \nblue \ngreen ") << "the width is in the world";

    mesh.TextWrapWidth = 0;
    mesh.WrapText("a longer text");
    EXPECT_EQ(text.text(), "a longer text") << "a given text is shown even unwrapped";
}

}  // namespace
}  // namespace puffmere
