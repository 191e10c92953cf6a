#pragma once
// A queue listener that prints each call as one line on stdout, with a
// "[n] " prefix naming the listener when the trace runs several.
#include <string>
#include <utility>

#include "dravel/fw/io/hid/IHidSysCallback.h"

namespace hid_trace {

class TracePrinter : public dravel::fw::io::hid::IHidSysCallback {
public:
    // An empty prefix prints bare lines.
    explicit TracePrinter(std::string prefix) : prefix_(std::move(prefix)) {}

    void onHidTouchBegin(const int* xs, const int* ys, int count, int mouseCode) override;
    void onHidTouchEnd(const int* xs, const int* ys, int count, int mouseCode) override;
    void onHidTouchCancel(const int* xs, const int* ys, int count) override;
    void onHidTouchMove(const int* xs, const int* ys, int count) override;
    void onHidCursorMove(int x, int y, int buttons) override;
    void onHidScroll(float delta) override;
    void onHidCursorEnter() override;
    void onHidCursorLeave() override;
    void onHidKeyDown(int key, int modifiers) override;
    void onHidKeyUp(int key, int modifiers) override;
    void onHidChar(unsigned character) override;
    void onHidMiddleDown(const int* xs, const int* ys, int count, int mouseCode) override;
    void onHidMiddleUp(const int* xs, const int* ys, int count, int mouseCode) override;

private:
    void print(const char* name, const int* xs, const int* ys, int count, const int* mouseCode);
    std::string prefix_;
};

} // namespace hid_trace
