#pragma once
// Constants the runtime defines beside its event type names, made before
// the program's entry point and destroyed at exit, and the runtime-wide
// name of the mouse cursor last applied to the window.
#include <random>
#include <string>

#include "dravel/flcore/FLString.h"

namespace dravel::fl {

// Names of the scripting model's value types.
extern const std::string kValueTypeEmpty;
extern const std::string kValueTypeNull;
extern const std::string kValueTypeNumber;
extern const std::string kValueTypeBoolean;
extern const std::string kValueTypeFLString;
extern const std::string kValueTypeObject;
extern const std::string kValueTypeFunction;
extern const std::string kValueTypeXml;
extern const std::string kValueTypeUndefined;

// Multitouch input modes.
extern const FLString kMultitouchGesture;
extern const FLString kMultitouchNone;
extern const FLString kMultitouchTouchPoint;

// Mouse cursor names.
extern const FLString kMouseCursorArrow;
extern const FLString kMouseCursorAuto;
extern const FLString kMouseCursorButton;
extern const FLString kMouseCursorHand;
extern const FLString kMouseCursorIbeam;

// A type name nothing raises.
extern const FLString kPreComplete;

// The process-wide engine, seeded once from the random device at start;
// the runtime itself draws nothing from it.
std::mt19937& processRandomEngine();

// The null string from every runtime start until a cursor is applied.
const FLString& appliedCursorName();
void setAppliedCursorName(const FLString& name);
// True when exactly one is null, or both hold texts that differ in any
// byte; two null names are the same.
bool cursorNamesDiffer(const FLString& a, const FLString& b);

} // namespace dravel::fl
