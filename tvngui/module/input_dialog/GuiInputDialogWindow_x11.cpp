// Finds the game's window through Xlib; kept out of unity batches, since
// Xlib's macros (None, Bool, Status) break the sources around it.
#include "GuiInputDialogWindow.h"

#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace tvn::gui::input_dialog_x11 {
namespace {

// GLFW and GTK both put their process id on their windows.
bool belongsToThisProcess(Display* display, Window window)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) !=
        Success) {
        return false;
    }
    // Xlib hands 32-bit items back as longs.
    const bool own = type == XA_CARDINAL && format == 32 && count == 1 && data != nullptr &&
                     static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == getpid();
    if (data != nullptr) {
        XFree(data);
    }
    return own;
}

} // namespace

GdkWindow* findFocusedOwnWindow()
{
    GdkDisplay* gdkDisplay = gdk_display_get_default();
    if (gdkDisplay == nullptr || !GDK_IS_X11_DISPLAY(gdkDisplay)) {
        return nullptr;
    }
    Display* display = gdk_x11_display_get_xdisplay(gdkDisplay);
    // The focused window may vanish while we walk up from it.
    gdk_x11_display_error_trap_push(gdkDisplay);
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    Window found = None;
    for (Window window = focus; window != None && window != PointerRoot;) {
        if (belongsToThisProcess(display, window)) {
            found = window;
            break;
        }
        Window root = None;
        Window parent = None;
        Window* children = nullptr;
        unsigned int childCount = 0;
        if (XQueryTree(display, window, &root, &parent, &children, &childCount) == 0) {
            break;
        }
        if (children != nullptr) {
            XFree(children);
        }
        window = parent == root ? None : parent;
    }
    GdkWindow* window = found != None ? gdk_x11_window_foreign_new_for_display(gdkDisplay, found) : nullptr;
    gdk_x11_display_error_trap_pop_ignored(gdkDisplay);
    return window;
}

} // namespace tvn::gui::input_dialog_x11
