/*
 * Checks that a singleton is made when first asked for, is made again after it was destroyed, and
 * gives way to one that was placed by hand.
 */
#include "core/singleton.h"

#include "support/test.h"

namespace puffmere {
namespace {

class Keeper : public Singleton<Keeper> {};

TEST(Singleton, IsMadeOnDemandAndAgainOnceDestroyed) {
    const Ref<Keeper> first = Keeper::Instance();
    // An instance made on demand sits on an object named after its class.
    EXPECT_EQ(first->object().name, "Keeper");
    EXPECT_EQ(&Keeper::Instance(), first.get());

    first->object().destroy();
    runFrames(1);
    // Asks without making a new one, which Instance() would do.
    EXPECT_FALSE(Keeper::exists());
    EXPECT_EQ(Keeper::Instance().object().name, "Keeper");
}

TEST(Singleton, APlacedManagerIsTheInstanceAndASecondCopyGoes) {
    const Ref<Keeper> first = Object::create("Placed").add<Keeper>();
    const Ref<Keeper> second = Object::create("Copy").add<Keeper>();
    runFrames(1);
    EXPECT_EQ(&Keeper::Instance(), first.get());
    // The component added first stays the instance, and the later copy is gone within a frame.
    EXPECT_FALSE(second);
}

}  // namespace
}  // namespace puffmere
