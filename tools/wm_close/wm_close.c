// wm_close WINDOW: sends WINDOW the WM_DELETE_WINDOW client message a window
// manager sends when its close button is pressed. Under a bare X server no
// window manager does it, and destroying or killing the window would skip
// the program's own close path.
// Exit codes: 0 sent, 1 the window does not take WM_DELETE_WINDOW or the
// display failed, 2 usage.
#include <X11/Xlib.h>

#include <stdio.h>
#include <stdlib.h>

static int takesDelete(Display* display, Window window, Atom deleteWindow)
{
    Atom* protocols = NULL;
    int count = 0;
    if (!XGetWMProtocols(display, window, &protocols, &count)) {
        return 0;
    }
    int found = 0;
    for (int i = 0; i < count; ++i) {
        found |= protocols[i] == deleteWindow;
    }
    XFree(protocols);
    return found;
}

int main(int argc, char** argv)
{
    char* end = NULL;
    const unsigned long window = argc == 2 ? strtoul(argv[1], &end, 0) : 0;
    if (argc != 2 || *end != '\0' || window == 0) {
        fprintf(stderr, "usage: wm_close WINDOW (decimal or 0x hexadecimal id)\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "wm_close: cannot open the display\n");
        return 1;
    }
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    if (!takesDelete(display, window, deleteWindow)) {
        fprintf(stderr, "wm_close: window 0x%lx does not list WM_DELETE_WINDOW\n", window);
        XCloseDisplay(display);
        return 1;
    }
    XEvent event = {0};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)deleteWindow;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
