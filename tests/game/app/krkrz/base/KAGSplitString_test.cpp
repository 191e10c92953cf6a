/*
 * Checks the string splitter and the file name cut on literals, then some setters of the Kag
 * module and of KAGLayer. The setter cases are mostly about ownership: a weak pointer shows
 * whether an object is held or released after the call. The module's state outlives a test, so the
 * case that sets it also clears it.
 */
#include "game/app/krkrz/base/KAGSplitString.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/app/krkrz/motion/IMover.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"

namespace dravel::test::kagstrings {
namespace {

namespace krkrz = mirel::app::krkrz;
using Fields = std::vector<std::string>;

TEST(StringHelpers, SplitKeepEmpty)
{
    struct Case {
        const char* text;
        bool keepEmpty;
        Fields expected;
    };
    // With keepEmpty a separator closes the field before it, and nothing is added for an empty
    // rest: "a,b,," gives "a", "b" and one empty field, not two, and an empty text gives no field.
    const Case cases[] = {
        {"a,,b,", false, {"a", "b"}},
        {"a,,b,", true, {"a", "", "b"}},
        {",a", true, {"", "a"}},
        {",a", false, {"a"}},
        {"", true, {}},
        {",", true, {""}},
        {"a,b,,", true, {"a", "b", ""}},
        {"abc", false, {"abc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" keep " << c.keepEmpty);
        EXPECT_EQ(krkrz::splitString(c.text, ',', c.keepEmpty), c.expected);
    }
}

TEST(StringHelpers, FileNameFromPath)
{
    // The cut falls after the last separator of either kind, so mixed paths work whichever of the
    // two comes last.
    EXPECT_EQ(krkrz::getFileNameFromPath("data\\scn/sub\\a.ks"), "a.ks");
    EXPECT_EQ(krkrz::getFileNameFromPath("data/scn\\b.ks"), "b.ks");
    EXPECT_EQ(krkrz::getFileNameFromPath("plain.ks"), "plain.ks");
    EXPECT_EQ(krkrz::getFileNameFromPath("data/scn/"), "");
    EXPECT_EQ(krkrz::getFileNameFromPath(""), "");
}

TEST(KagSetters, LineWatchAndPressedButton)
{
    bool seen = false;
    krkrz::Kag::setLineWatch(42, [&seen](bool reached) { seen = reached; });
    EXPECT_EQ(krkrz::Kag::watchPage(), -1);
    EXPECT_EQ(krkrz::Kag::watchLine(), 42);
    ASSERT_TRUE(krkrz::Kag::lineWatch());
    krkrz::Kag::lineWatch()(true);
    EXPECT_TRUE(seen);
    // The callback holds a reference to the local "seen", so it must not stay in the module after
    // this test.
    krkrz::Kag::setLineWatch(-1, {});
    EXPECT_FALSE(krkrz::Kag::lineWatch());

    auto first = std::make_shared<krkrz::KAGLayer>(1, "button_1");
    const std::weak_ptr<krkrz::KAGLayer> watch = first;
    krkrz::Kag::setPressedButton(first);
    // Drops the test's own reference, leaving the module's as the one that keeps the layer alive.
    first.reset();
    EXPECT_FALSE(watch.expired()) << "the pressed button is held";
    krkrz::Kag::setPressedButton(std::make_shared<krkrz::KAGLayer>(1, "button_2"));
    EXPECT_TRUE(watch.expired()) << "the previous button is released";
    EXPECT_EQ(krkrz::Kag::pressedButton()->name(), "button_2");
    krkrz::Kag::setPressedButton(nullptr);
}

// Does nothing to a layer; it exists so that the next test has a mover whose lifetime can be
// watched.
class IdleMover : public krkrz::IMover {
public:
    void hook() override {}
    bool apply(krkrz::KAGLayer& layer) override
    {
        (void)layer;
        return true;
    }
    void describe(json_t* object) const override { (void)object; }
    std::shared_ptr<krkrz::IMover> clone() const override { return std::make_shared<IdleMover>(); }
};

TEST(KagSetters, ClearMoverReleasesIt)
{
    krkrz::KAGLayer layer(1, "0");
    auto mover = std::make_shared<IdleMover>();
    const std::weak_ptr<krkrz::IMover> watch = mover;
    // Moved in, not copied: a pointer kept here would hold the mover alive and the expired check
    // would fail.
    layer.setMover(std::move(mover), false);
    layer.clearMover();
    EXPECT_EQ(layer.mover(), nullptr);
    EXPECT_TRUE(watch.expired());
}

TEST(KagSetters, QuakeExemptTouchesOnlyTheFirstMesh)
{
    krkrz::KAGLayer bare(1, "0");
    bare.setQuakeExempt(1); // no mesh: nothing to change, nothing to crash

    krkrz::KAGLayer layer(1, "1");
    layer.setImageTexture(std::make_shared<krkrz::ComponentTexture>("pic", 16, 16), 0, 0);
    // Setting the texture is what gives the layer a mesh; the test stops here without one, because
    // meshes()[0] is read below.
    ASSERT_FALSE(layer.meshes().empty());
    layer.setQuakeExempt(1);
    EXPECT_TRUE(layer.meshes()[0]->uniforms.noQuakeOnce);
    layer.setQuakeExempt(0);
    EXPECT_FALSE(layer.meshes()[0]->uniforms.noQuakeOnce);
}

} // namespace
} // namespace dravel::test::kagstrings
