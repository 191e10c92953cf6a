/*
 * Writes each input callback as one line on standard output, in the order the calls arrive and
 * with the same prefix in front. Callbacks that carry a point list share one helper for their
 * format; the others print their few values directly.
 */
#include "TracePrinter.h"

#include <cstdio>

namespace hid_trace {

// xs and ys are parallel arrays of at least count entries; with a count of 0 neither is read. The
// code is passed by pointer so that null can mean "no code" while 0 still prints: points (3,4) and
// (5,6) with code 0 give "n=2 (3,4) (5,6) code=0" after the name.
void TracePrinter::print(const char* name, const int* xs, const int* ys, int count, const int* mouseCode)
{
    std::printf("%s%s n=%d", prefix_.c_str(), name, count);
    for (int i = 0; i < count; ++i) {
        std::printf(" (%d,%d)", xs[i], ys[i]);
    }
    if (mouseCode != nullptr) {
        std::printf(" code=%d", *mouseCode);
    }
    std::printf("\n");
}

void TracePrinter::onHidTouchBegin(const int* xs, const int* ys, int count, int mouseCode)
{
    // The parameter's address is good for this use because print reads it only during the call.
    print("TouchBegin", xs, ys, count, &mouseCode);
}

void TracePrinter::onHidTouchEnd(const int* xs, const int* ys, int count, int mouseCode)
{
    print("TouchEnd", xs, ys, count, &mouseCode);
}

void TracePrinter::onHidTouchCancel(const int* xs, const int* ys, int count)
{
    print("TouchCancel", xs, ys, count, nullptr);
}

void TracePrinter::onHidTouchMove(const int* xs, const int* ys, int count)
{
    print("TouchMove", xs, ys, count, nullptr);
}

void TracePrinter::onHidCursorMove(int x, int y, int buttons)
{
    std::printf("%sCursorMove (%d,%d) buttons=%d\n", prefix_.c_str(), x, y, buttons);
}

void TracePrinter::onHidScroll(float delta)
{
    // %g drops trailing zeros, so 1.0 prints as 1 and -0.5 as -0.5.
    std::printf("%sScroll %g\n", prefix_.c_str(), double(delta));
}

void TracePrinter::onHidCursorEnter()
{
    std::printf("%sCursorEnter\n", prefix_.c_str());
}

void TracePrinter::onHidCursorLeave()
{
    std::printf("%sCursorLeave\n", prefix_.c_str());
}

void TracePrinter::onHidKeyDown(int key, int modifiers)
{
    std::printf("%sKeyDown key=%d mods=%d\n", prefix_.c_str(), key, modifiers);
}

void TracePrinter::onHidKeyUp(int key, int modifiers)
{
    std::printf("%sKeyUp key=%d mods=%d\n", prefix_.c_str(), key, modifiers);
}

void TracePrinter::onHidChar(unsigned character)
{
    std::printf("%sChar code=%u\n", prefix_.c_str(), character);
}

void TracePrinter::onHidMiddleDown(const int* xs, const int* ys, int count, int mouseCode)
{
    print("MiddleDown", xs, ys, count, &mouseCode);
}

void TracePrinter::onHidMiddleUp(const int* xs, const int* ys, int count, int mouseCode)
{
    print("MiddleUp", xs, ys, count, &mouseCode);
}

} // namespace hid_trace
