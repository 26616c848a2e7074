/*
 * Checks the searches for tagged components up and down an object tree, and the list helpers that
 * add and draw items.
 */
#include "core/objects.h"

#include "core/lists.h"
#include "support/test.h"

namespace puffmere {
namespace {

struct Marked : Component {};

TEST(Objects, TagsAreSoughtDepthFirstBelowAndFromTheObjectUp) {
    Object& top = Object::create("Top");
    Object& first = Object::create("First", top);
    Object& grandchild = Object::create("Grandchild", first);
    Object& second = Object::create("Second", top);
    // First stays unmarked, so the search below Top has to go on through it to reach Grandchild.
    for (Object* marked : {&top, &grandchild, &second}) marked->add<Marked>();

    EXPECT_EQ(GetChildWithTag<Marked>(top).get(), &grandchild);
    // Top is marked too but does not count among its own children, while a search upwards starts
    // with the object itself.
    EXPECT_EQ(GetChildrenWithTag<Marked>(top).size(), 2u);
    EXPECT_FALSE(GetChildWithTag<Marked>(second));
    EXPECT_EQ(GetParentWithTag<Marked>(first).get(), &top);
    EXPECT_EQ(GetParentWithTag<Marked>(second).get(), &second);
}

TEST(Lists, UniqueItemsAreDrawnOnceEach) {
    std::vector<int> list{1, 2};
    EXPECT_FALSE(AddUniqueToList(2, list));
    EXPECT_TRUE(AddUniqueToList(3, list));

    // Passing true takes the drawn item out of the list, which is what ends the loop.
    std::vector<int> drawn;
    while (!list.empty()) drawn.push_back(GetRandom(list, true));
    EXPECT_THAT(drawn, testing::UnorderedElementsAre(1, 2, 3));
    EXPECT_THROW(GetRandom(list), std::out_of_range);
}

}  // namespace
}  // namespace puffmere
