#include "GuiInputDialogWindow.h"

#include <algorithm>
#include <string>

#include <gtk/gtk.h>

namespace tvn::gui {
namespace {

using input_dialog_module::CreateResult;

// GuiInputDialog's flag: the entry shows '*' for every character.
constexpr std::int32_t kPasswordFlag = 0x10;

// Lengths at 96 pixels per logical inch; GDK multiplies them by the
// monitor's own scale factor on top.
constexpr int kDialogWidth = 300;
constexpr int kDialogHeight = 100;
constexpr int kMargin = 6;
constexpr int kButtonWidth = 60;
constexpr int kButtonGap = 21;
// GtkEntry counts characters and holds at most this many.
constexpr std::int32_t kEntryMaxLength = 65535;
// Events handled per pump, so that a burst of them never stalls a frame.
constexpr int kMaxEventsPerPump = 64;

bool g_gtkStarted = false;
// Only one dialog at a time: the window that exists, if any.
const GuiInputDialogWindow* g_openWindow = nullptr;

bool startGtk()
{
    if (g_gtkStarted) {
        return true;
    }
    // GTK would switch the whole process to the user's locale; the engine
    // reads and writes numbers in the C locale.
    gtk_disable_setlocale();
    // The game's window is an X11 window, and the dialog has to be on the
    // same server to be kept above it.
    gdk_set_allowed_backends("x11");
    g_gtkStarted = gtk_init_check(nullptr, nullptr) != FALSE;
    return g_gtkStarted;
}

GuiInputDialogWindow* self(gpointer data)
{
    return static_cast<GuiInputDialogWindow*>(data);
}

void onEntryActivate(GtkEntry* /*entry*/, gpointer data)
{
    self(data)->confirm();
}

void onOkClicked(GtkButton* /*button*/, gpointer data)
{
    self(data)->confirm();
}

void onCancelClicked(GtkButton* /*button*/, gpointer data)
{
    self(data)->cancel();
}

// Escape cancels wherever the focus is; the window sees keys before its
// children do.
gboolean onKeyPress(GtkWidget* /*widget*/, GdkEventKey* event, gpointer data)
{
    if (event->keyval != GDK_KEY_Escape) {
        return FALSE;
    }
    self(data)->cancel();
    return TRUE;
}

// A close request from the window manager cancels, so the owner always
// gets its one result.
gboolean onDeleteEvent(GtkWidget* /*widget*/, GdkEvent* /*event*/, gpointer data)
{
    self(data)->cancel();
    return TRUE;
}

void onDestroy(GtkWidget* /*widget*/, gpointer data)
{
    self(data)->forget();
}

// Raises the window and gives it the keyboard. GTK's own present would
// stamp the request with the last time this process saw a key or click, and
// the game's window gets those, not GTK: the server (or window manager)
// would then ignore the request as older than the last focus change.
void bringToFront(GtkWidget* widget)
{
    GdkWindow* window = gtk_widget_get_window(widget);
    if (window == nullptr || !gtk_widget_get_mapped(widget)) {
        return;
    }
    gdk_window_raise(window);
    gdk_window_focus(window, GDK_CURRENT_TIME);
}

// Without a window manager the focus can only move once the window is
// mapped.
gboolean onMapEvent(GtkWidget* widget, GdkEvent* /*event*/, gpointer /*data*/)
{
    bringToFront(widget);
    return FALSE;
}

// The dialog stays the active window until it closes: losing the focus to
// another window (the game's, say) takes it back.
gboolean onFocusOut(GtkWidget* widget, GdkEventFocus* /*event*/, gpointer /*data*/)
{
    bringToFront(widget);
    return FALSE;
}

} // namespace

GuiInputDialogWindow::~GuiInputDialogWindow()
{
    if (dialog_ != nullptr) {
        close();
    }
}

CreateResult GuiInputDialogWindow::create(const char* initialText, const char* caption, std::int32_t maxLength,
                                          std::int32_t flags)
{
    if (g_openWindow != nullptr) {
        return CreateResult::kAnotherOpen;
    }
    if (!startGtk()) {
        return CreateResult::kNoDisplay;
    }
    // Pixels per logical inch over 96, as the display reports them (unset:
    // 96).
    const double resolution = gdk_screen_get_resolution(gdk_screen_get_default());
    const double scale = resolution > 0.0 ? resolution / 96.0 : 1.0;
    auto scaled = [scale](int length) { return static_cast<int>(length * scale); };
    const int width = scaled(kDialogWidth);
    const int height = scaled(kDialogHeight);

    GtkWidget* dialog = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(dialog);
    gtk_window_set_title(window, caption);
    gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_DIALOG);
    gtk_window_set_resizable(window, FALSE);
    // No close box: the window ends through its two buttons and two keys.
    gtk_window_set_deletable(window, FALSE);
    gtk_window_set_keep_above(window, TRUE);
    gtk_widget_set_size_request(dialog, width, height);

    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, scaled(kMargin));
    gtk_container_set_border_width(GTK_CONTAINER(box), static_cast<guint>(scaled(kMargin)));
    gtk_container_add(GTK_CONTAINER(dialog), box);

    entry_ = gtk_entry_new();
    GtkEntry* entry = GTK_ENTRY(entry_);
    // 0 is GtkEntry's "no limit", which a negative length means too.
    gtk_entry_set_max_length(entry, std::clamp(maxLength, 0, kEntryMaxLength));
    gtk_entry_set_text(entry, initialText);
    if ((flags & kPasswordFlag) != 0) {
        gtk_entry_set_visibility(entry, FALSE);
        gtk_entry_set_invisible_char(entry, '*');
    }
    gtk_box_pack_start(GTK_BOX(box), entry_, FALSE, FALSE, 0);

    GtkWidget* buttons = gtk_button_box_new(GTK_ORIENTATION_HORIZONTAL);
    gtk_button_box_set_layout(GTK_BUTTON_BOX(buttons), GTK_BUTTONBOX_CENTER);
    gtk_box_set_spacing(GTK_BOX(buttons), scaled(kButtonGap));
    GtkWidget* ok = gtk_button_new_with_label("OK");
    GtkWidget* cancelButton = gtk_button_new_with_label("Cancel");
    gtk_widget_set_size_request(ok, scaled(kButtonWidth), -1);
    gtk_widget_set_size_request(cancelButton, scaled(kButtonWidth), -1);
    gtk_container_add(GTK_CONTAINER(buttons), ok);
    gtk_container_add(GTK_CONTAINER(buttons), cancelButton);
    gtk_box_pack_start(GTK_BOX(box), buttons, FALSE, FALSE, 0);

    g_signal_connect(entry_, "activate", G_CALLBACK(onEntryActivate), this);
    g_signal_connect(ok, "clicked", G_CALLBACK(onOkClicked), this);
    g_signal_connect(cancelButton, "clicked", G_CALLBACK(onCancelClicked), this);
    g_signal_connect(dialog, "key-press-event", G_CALLBACK(onKeyPress), this);
    g_signal_connect(dialog, "delete-event", G_CALLBACK(onDeleteEvent), this);
    g_signal_connect(dialog, "destroy", G_CALLBACK(onDestroy), this);
    g_signal_connect(dialog, "map-event", G_CALLBACK(onMapEvent), nullptr);
    g_signal_connect(dialog, "focus-out-event", G_CALLBACK(onFocusOut), nullptr);

    // Over the game's window and transient for it when this process has the
    // focus; otherwise centred on the screen.
    gtk_widget_realize(dialog);
    if (GdkWindow* parent = input_dialog_x11::findFocusedOwnWindow()) {
        gdk_window_set_transient_for(gtk_widget_get_window(dialog), parent);
        int parentX = 0;
        int parentY = 0;
        gdk_window_get_origin(parent, &parentX, &parentY);
        gtk_window_move(window, parentX + (gdk_window_get_width(parent) - width) / 2,
                        parentY + (gdk_window_get_height(parent) - height) / 2);
        g_object_unref(parent);
    } else {
        gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    }

    dialog_ = dialog;
    g_openWindow = this;
    gtk_widget_show_all(dialog);
    gtk_widget_grab_focus(entry_);
    gtk_editable_select_region(GTK_EDITABLE(entry_), 0, -1);
    bringToFront(dialog);
    return CreateResult::kCreated;
}

void GuiInputDialogWindow::pumpEvents()
{
    if (!g_gtkStarted) {
        return;
    }
    for (int i = 0; i < kMaxEventsPerPump && gtk_events_pending(); ++i) {
        gtk_main_iteration_do(FALSE);
    }
}

void GuiInputDialogWindow::confirm()
{
    if (dialog_ == nullptr) {
        return;
    }
    // The entry already holds at most the maximum length of characters.
    std::string text = gtk_entry_get_text(GTK_ENTRY(entry_));
    close();
    // Last: the owner's callback may end this window's life.
    onResult_(context_, 1, text.c_str());
}

void GuiInputDialogWindow::cancel()
{
    if (dialog_ == nullptr) {
        return;
    }
    close();
    onResult_(context_, 0, "");
}

void GuiInputDialogWindow::forget()
{
    dialog_ = nullptr;
    entry_ = nullptr;
    if (g_openWindow == this) {
        g_openWindow = nullptr;
    }
}

void GuiInputDialogWindow::close()
{
    // The destroy signal forgets the widgets.
    gtk_widget_destroy(dialog_);
    // Gone from the screen now, not at the next pump.
    gdk_display_flush(gdk_display_get_default());
}

} // namespace tvn::gui
