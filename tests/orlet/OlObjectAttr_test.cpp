/*
 * Checks the base classes that give objects reference counting and provider-backed memory. A flag
 * set by a destructor shows when the object dies, and the provider's block count shows that its
 * memory came from there and went back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <new>

#include "orlet/OlMemory.h"

using orlet::OlMemoryProvider;

namespace {

// Reports its destruction through a bool owned by the test, which must outlive the object.
class Counted : public orlet::OlRefCountedAttr<orlet::noncopyable, int> {
public:
    explicit Counted(bool& destroyed) : destroyed_(destroyed) {}
    ~Counted() override { destroyed_ = true; }

private:
    bool& destroyed_;
};

struct alignas(128) Overaligned : orlet::OlMemoryObjectAttr<orlet::noncopyable> {
    unsigned char bytes[128];
};

} // namespace

TEST(OlRefCountedAttr, LastReleaseDeletesThroughTheProvider)
{
    const std::uint32_t blocks = OlMemoryProvider::getBlockCount();
    bool destroyed = false;
    auto* object = new Counted(destroyed);
    EXPECT_EQ(OlMemoryProvider::getBlockCount() - blocks, 1u);
    // Creation takes no reference: the count starts at 0 and the first addRef makes it 1.
    EXPECT_EQ(object->getRefCount(), 0);

    object->addRef();
    object->addRef();
    object->release();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(object->getRefCount(), 1);

    object->release();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(OlMemoryProvider::getBlockCount(), blocks);
}

TEST(OlMemoryObjectAttr, HonoursOveralignedClassesAndPlacementNew)
{
    auto* object = new Overaligned();
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(object) % alignof(Overaligned), 0u);
    delete object;

    alignas(Overaligned) unsigned char storage[sizeof(Overaligned)];
    // A class-level operator new hides the global placement form, so such a class has to offer its
    // own for this line to compile.
    auto* placed = new (storage) Overaligned();
    EXPECT_EQ(static_cast<void*>(placed), static_cast<void*>(storage));
    // The storage is a local array, so only the destructor may run; delete would try to free stack
    // memory.
    placed->~Overaligned();
}
