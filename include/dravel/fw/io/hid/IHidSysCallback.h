#pragma once
// A listener of the HID event queue: called once per event, in arrival order,
// during the queue's per-frame dispatch on the main thread.
//
// Points are window pixels. `mouseCode` tells which mouse button made a touch
// (1 left down, 2 left up, 4 right down, 8 right up, 16 middle down, 32 middle
// up; 0 for a real touch).
namespace dravel::fw::io::hid {

class IHidSysCallback {
public:
    virtual void onHidTouchBegin(const int* xs, const int* ys, int count, int mouseCode) = 0;
    virtual void onHidTouchEnd(const int* xs, const int* ys, int count, int mouseCode) = 0;
    virtual void onHidTouchCancel(const int* xs, const int* ys, int count) = 0;
    virtual void onHidTouchMove(const int* xs, const int* ys, int count) = 0;
    virtual void onHidCursorMove(int x, int y, int buttons) = 0;
    virtual void onHidScroll(float delta) = 0;
    virtual void onHidCursorEnter() = 0;
    virtual void onHidCursorLeave() = 0;
    virtual void onHidKeyDown(int key, int modifiers) = 0;
    virtual void onHidKeyUp(int key, int modifiers) = 0;
    virtual void onHidChar(unsigned character) = 0;
    virtual void onHidMiddleDown(const int* xs, const int* ys, int count, int mouseCode) = 0;
    virtual void onHidMiddleUp(const int* xs, const int* ys, int count, int mouseCode) = 0;
    virtual ~IHidSysCallback() = default;
};

} // namespace dravel::fw::io::hid
