// The constants defined beside the event type names, the process's random
// engine, and the applied cursor name that every runtime start resets.
#include "dravel/flcore/fl_constants.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "FlEventLog.h"

namespace dravel::fl {
namespace {

TEST(FlConstants, Texts)
{
    // The table holds references, so the constants themselves are compared and not copies made for
    // the test.
    const struct {
        const std::string& constant;
        const char* text;
    } valueTypes[] = {
        {kValueTypeEmpty, ""},
        {kValueTypeNull, "null"},
        {kValueTypeNumber, "number"},
        {kValueTypeBoolean, "boolean"},
        {kValueTypeFLString, "FLString"},
        {kValueTypeObject, "object"},
        {kValueTypeFunction, "function"},
        {kValueTypeXml, "xml"},
        {kValueTypeUndefined, "undefined"},
    };
    for (const auto& c : valueTypes) EXPECT_EQ(c.constant, c.text);
    const struct {
        const FLString& constant;
        const char* text;
    } names[] = {
        {kMultitouchGesture, "gesture"}, {kMultitouchNone, "none"},    {kMultitouchTouchPoint, "touchPoint"},
        {kMouseCursorArrow, "arrow"},    {kMouseCursorAuto, "auto"},   {kMouseCursorButton, "button"},
        {kMouseCursorHand, "hand"},      {kMouseCursorIbeam, "ibeam"}, {kPreComplete, "preComplete"},
    };
    for (const auto& c : names) {
        EXPECT_FALSE(c.constant.isNull()) << c.text;
        EXPECT_EQ(c.constant.text(), c.text);
    }
}

TEST(FlConstants, RandomEngineIsSeeded)
{
    // Left at the engine's default seed, the first value would be this.
    std::mt19937 unseeded;
    // Drawing from a copy leaves the state of the process's engine as it was. Default-constructed
    // mt19937 engines all yield the same first value, so a different one shows that this engine is
    // not in that state.
    std::mt19937 copy = processRandomEngine();
    EXPECT_NE(copy(), unseeded());
}

TEST(FlConstants, AppliedCursorNameResetAtStart)
{
    // The name is shared by the whole process, so it is kept here and put back at the end for
    // other tests.
    const FLString before = appliedCursorName();
    // Set to something first, so that the null seen after the start can only come from the reset.
    setAppliedCursorName(kMouseCursorHand);
    // Held by pointer so that the runtime can be ended inside the test, before the old name is
    // restored.
    auto life = std::make_unique<test::FlRuntimeLife>();
    EXPECT_TRUE(appliedCursorName().isNull());
    EXPECT_TRUE(cursorNamesDiffer(appliedCursorName(), kMouseCursorAuto));
    setAppliedCursorName(kMouseCursorAuto);
    EXPECT_FALSE(cursorNamesDiffer(appliedCursorName(), kMouseCursorAuto));

    // Two nulls are equal, but null and empty differ. The comparison covers the full length:
    // "autos" differs from "auto", and a text that goes on after a zero byte differs from "a".
    const struct {
        FLString a;
        FLString b;
        bool differ;
    } cases[] = {
        {FLString(), FLString(), false},
        {FLString(""), FLString(), true},
        {FLString("auto"), FLString("auto"), false},
        {FLString("auto"), FLString("autos"), true},
        {FLString("hand"), FLString("band"), true},
        {FLString(std::string("a\0b", 3)), FLString("a"), true},
    };
    for (const auto& c : cases) {
        // Asked both ways round, since the answer must not depend on which name comes first.
        EXPECT_EQ(cursorNamesDiffer(c.a, c.b), c.differ) << c.a.textForm() << " / " << c.b.textForm();
        EXPECT_EQ(cursorNamesDiffer(c.b, c.a), c.differ) << c.b.textForm() << " / " << c.a.textForm();
    }
    // The shut-down pairs run before the restore, so the saved name is the last one written.
    life.reset();
    setAppliedCursorName(before);
}

} // namespace
} // namespace dravel::fl
