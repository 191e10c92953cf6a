/*
 * Defines shared name constants and two pieces of process-wide state, a random engine and the name
 * of the applied cursor. The state is reached through the functions below, which take no lock, so
 * callers on several threads must coordinate among themselves.
 */
#include "dravel/flcore/fl_constants.h"

#include "dravel/flcore/fl_ctor_dtor.h"

namespace dravel::fl {
namespace {

// Seeded once, when the statics are initialised; later callers continue the same sequence.
std::mt19937 sProcessRandomEngine{std::random_device{}()};
FLString sAppliedCursorName;

// Stands after the name it clears, because statics in one source file are initialised in order.
const flcore::fl_ctor_dtor::registration appliedCursorNameReset([] { sAppliedCursorName = FLString(); }, nullptr);

} // namespace

const std::string kValueTypeEmpty;
const std::string kValueTypeNull("null");
const std::string kValueTypeNumber("number");
const std::string kValueTypeBoolean("boolean");
const std::string kValueTypeFLString("FLString");
const std::string kValueTypeObject("object");
const std::string kValueTypeFunction("function");
const std::string kValueTypeXml("xml");
const std::string kValueTypeUndefined("undefined");

const FLString kMultitouchGesture("gesture");
const FLString kMultitouchNone("none");
const FLString kMultitouchTouchPoint("touchPoint");

const FLString kMouseCursorArrow("arrow");
const FLString kMouseCursorAuto("auto");
const FLString kMouseCursorButton("button");
const FLString kMouseCursorHand("hand");
const FLString kMouseCursorIbeam("ibeam");

const FLString kPreComplete("preComplete");

std::mt19937& processRandomEngine()
{
    return sProcessRandomEngine;
}

const FLString& appliedCursorName()
{
    return sAppliedCursorName;
}

void setAppliedCursorName(const FLString& name)
{
    sAppliedCursorName = name;
}

bool cursorNamesDiffer(const FLString& a, const FLString& b)
{
    // Two nulls are equal, but null and an empty string differ; comparing the texts alone would
    // miss that.
    if (a.isNull() || b.isNull()) return a.isNull() != b.isNull();
    return a.text() != b.text();
}

} // namespace dravel::fl
