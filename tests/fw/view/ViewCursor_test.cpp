// The view system's cursor: placing the GUI's drawn cursor on the cursor
// target, its fade and jump, the cursor wish and opacity per frame, and the
// mouse mode.
#include <gtest/gtest.h>

#include <vector>

#include "FakeElements.h"
#include "ViewFixture.h"
#include "dravel/fw/view/Component.h"

namespace dravel::fw::view {
namespace {

using test::fakeelements::FakeElement;
using test::viewfixture::Fixture;

struct Move {
    float time;
    bool jump;
    bool operator==(const Move&) const = default;
};

std::vector<Move> moves(const test::viewfixture::RecordingCursor& cursor)
{
    std::vector<Move> out;
    for (const auto& m : cursor.moves) {
        EXPECT_EQ(m.noTravel + m.hostFlagA + m.hostFlagB, 3);
        out.push_back({m.time, m.jump != 0});
    }
    return out;
}

// Runs frames until the cursor stops changing state.
void place(System& system)
{
    system.update();
    for (int i = 0; i < 3; ++i) system.updateCursor();
}

TEST(ViewCursor, FirstTargetFadesLaterJumps)
{
    Fixture f;
    FakeElement first;
    FakeElement second;
    Component one;
    Component two;
    one.bindElement(&first);
    two.bindElement(&second);

    f.system->setCursorTarget(f.service.get(), &one, false);
    EXPECT_EQ(f.system->cursorState(), 1);
    place(*f.system);
    f.system->setCursorTarget(f.service.get(), &two, false);
    place(*f.system);
    // The same target again: no new fade time, jump cleared.
    f.system->setCursorTarget(f.service.get(), &two, false);
    place(*f.system);
    f.system->setCursorTarget(f.service.get(), &one, true);
    place(*f.system);
    EXPECT_EQ(moves(*f.cursor), (std::vector<Move>{{0.2f, false}, {0.0f, true}, {0.0f, false}, {0.0f, true}}));
    EXPECT_EQ(f.system->cursorState(), 3);
    EXPECT_TRUE(f.system->cursorFlags() & System::kCursorShown);

    // Clearing the target releases the cursor and returns to idle.
    f.cursor->releases.clear();
    f.system->setCursorTarget(f.service.get(), nullptr, false);
    EXPECT_EQ(f.system->cursorState(), 0);
    EXPECT_EQ(f.system->cursorTarget(), nullptr);
    EXPECT_EQ(f.cursor->releases, std::vector<bool>{true});
}

TEST(ViewCursor, WaitsForAnElementAndFollowsItsChanges)
{
    Fixture f;
    Component unbound;
    f.system->setCursorTarget(f.service.get(), &unbound, false);
    place(*f.system);
    EXPECT_EQ(f.system->cursorState(), 1);
    EXPECT_TRUE(f.cursor->moves.empty());

    FakeElement first;
    FakeElement second;
    unbound.bindElement(&first);
    place(*f.system);
    ASSERT_EQ(f.cursor->moves.size(), 1u);
    // A steady element is not moved again; another one (a list's next item)
    // is, at once.
    f.system->updateCursor();
    EXPECT_EQ(f.cursor->moves.size(), 1u);
    unbound.bindElement(&second);
    f.system->updateCursor();
    EXPECT_EQ(moves(*f.cursor).back(), (Move{-1.0f, true}));
    // The element going away makes it place again.
    unbound.unbindElement();
    f.system->updateCursor();
    EXPECT_EQ(f.system->cursorState(), 2);
}

TEST(ViewCursor, WishAndOpacityPerFrame)
{
    struct Case {
        const char* name;
        std::uint8_t options;
        bool mouseMode;
        float alpha;
        bool shown;
    };
    const Case cases[] = {
        {"default", Service::kDefaultOptions, false, 1.0f, true},
        {"transparent", Service::kDefaultOptions & ~Service::kOptionCursorOpaque, false, 0.0f, true},
        {"no cursor", Service::kDefaultOptions & ~Service::kOptionCursor, false, 1.0f, false},
        {"mouse mode", Service::kDefaultOptions | Service::kOptionHover, true, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        FakeElement element;
        Component target;
        target.bindElement(&element);
        f.service->setOptions(c.options);
        f.system->setCursorTarget(f.service.get(), &target, false);
        if (c.mouseMode) f.system->onPointerInput();
        EXPECT_EQ(f.system->mouseMode(), c.mouseMode);
        f.system->update();
        ASSERT_FALSE(f.cursor->alphas.empty());
        EXPECT_EQ(f.cursor->alphas.back(), c.alpha);
        EXPECT_EQ((f.system->cursorFlags() & System::kCursorShown) != 0, c.shown);
        EXPECT_EQ(f.cursor->modes, std::vector<bool>(c.shown ? 1 : 0, true));
        if (c.mouseMode) {
            f.system->onPadOrKeyInput();
            EXPECT_FALSE(f.system->mouseMode());
        }
    }
}

TEST(ViewCursor, NoTargetWithoutAServiceWish)
{
    Fixture f("");
    // A Service without a root view wants no cursor: shown stays off.
    f.system->update();
    EXPECT_EQ(f.system->cursorFlags() & System::kCursorShown, 0);
    f.system->updateCursor();
    EXPECT_EQ(f.cursor->releases, std::vector<bool>{true});
}

} // namespace
} // namespace dravel::fw::view
