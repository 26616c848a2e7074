/*
 * Checks that the bounds on XML size and depth hold both ways: a text beyond them loads as an
 * empty document, and a tree beyond them yields no text. Trees are built as strings for loading
 * and node by node for writing.
 */
#include "engine/storage/xml_text.h"

#include "support/test.h"

namespace puffmere {
namespace {

// Level itself counts as the first level, so both loops start at 1: nested(3) gives Level around
// two a elements.
std::string nested(int depth, std::string_view inner = "") {
    std::string text = "<Level>";
    for (int at = 1; at < depth; ++at) text += "<a>";
    text += inner;
    for (int at = 1; at < depth; ++at) text += "</a>";
    return text + "</Level>";
}

TEST(XmlText, ATextBeyondItsBoundsIsRefusedAndLeavesNoDocument) {
    const engine::XmlBounds bounds{1000, 8};
    const std::tuple<std::string, bool> cases[] = {
        {nested(8), true},
        {nested(8, "text"), false},  // the text is a node beneath the deepest element
        {nested(9), false},
        {nested(20'000), false},
        {"<Level a='" + std::string(980, 'x') + "'/>", true},
        {"<Level a='" + std::string(1000, 'x') + "'/>", false},
        {"<Level>", false},
    };
    for (const auto& [text, accepted] : cases) {
        pugi::xml_document document;
        // Content from before, so that a refusal has something to clear.
        document.append_child("Old");
        const engine::XmlRead read = engine::loadXml(document, text, bounds);
        EXPECT_EQ(bool(read), accepted) << text.substr(0, 40) << ": " << read.error;
        if (!accepted) EXPECT_FALSE(document.first_child()) << text.substr(0, 40);
    }
}

TEST(XmlText, ADocumentDeeperThanTheBoundsIsNeverWrittenOut) {
    pugi::xml_document document;
    pugi::xml_node at = document.append_child("Level");
    // Far deeper than any stack would take, were the walk a recursion.
    for (int depth = 1; depth < 1'000'000; ++depth) at = at.append_child("a");
    EXPECT_EQ(engine::xmlDepth(document), 1'000'000);
    EXPECT_FALSE(engine::xmlText(document));

    pugi::xml_document wide;
    pugi::xml_node root = wide.append_child("Level");
    for (int count = 0; count < 3; ++count) root.append_child("a").append_child("b");
    root.append_child("c");
    // The node handed in is not counted: beneath the document lie Level, a and b, beneath the
    // first a only b.
    EXPECT_EQ(engine::xmlDepth(wide), 3);
    EXPECT_EQ(engine::xmlDepth(root.first_child()), 1);
    EXPECT_EQ(engine::xmlText(wide, {30, 3}), std::nullopt) << "longer than 30 bytes";
    EXPECT_THAT(engine::xmlText(wide, {1000, 3}).value(), testing::HasSubstr("<c />"));
}

}  // namespace
}  // namespace puffmere
