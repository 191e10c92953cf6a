#pragma once
// The GTK window behind GuiInputDialog: a caption, a one-line entry, "OK"
// and "Cancel". GTK is started on the first window, on the X11 display the
// game's window is on.
#include <cstdint>

#include "platform/InputDialogModule.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GdkWindow GdkWindow;

namespace tvn::gui {

class GuiInputDialogWindow {
public:
    GuiInputDialogWindow(input_dialog_module::ResultFunction onResult, void* context)
        : onResult_(onResult), context_(context)
    {
    }
    // A window that still exists goes without a result.
    ~GuiInputDialogWindow();
    GuiInputDialogWindow(const GuiInputDialogWindow&) = delete;
    GuiInputDialogWindow& operator=(const GuiInputDialogWindow&) = delete;

    // Shows the window with `initialText` selected and focused, and at most
    // `maxLength` characters (0 or less: no limit).
    input_dialog_module::CreateResult create(const char* initialText, const char* caption, std::int32_t maxLength,
                                             std::int32_t flags);
    bool exists() const { return dialog_ != nullptr; }

    // Handles pending window events, a bounded number, without waiting.
    static void pumpEvents();

    // From the window's signals: each closes the window, then gives the
    // owner its result.
    void confirm();
    void cancel();
    // The window is gone (closed by us or destroyed from outside).
    void forget();

private:
    void close();

    input_dialog_module::ResultFunction onResult_;
    void* context_;
    GtkWidget* dialog_ = nullptr;
    GtkWidget* entry_ = nullptr;
};

// The X11 side (GuiInputDialogWindow_x11.cpp), kept apart because Xlib's
// macros must not meet other sources.
namespace input_dialog_x11 {

// The top-level window of this process that has the keyboard focus (the
// game's window, normally), as a foreign GDK window the caller unrefs; null
// when the focus is elsewhere or nowhere.
GdkWindow* findFocusedOwnWindow();

} // namespace input_dialog_x11

} // namespace tvn::gui
