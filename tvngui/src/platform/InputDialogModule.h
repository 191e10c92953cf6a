#pragma once
// The boundary between the GUI library and the text input dialog's window,
// which lives in a module of its own beside the executable, loaded on the
// first open: GTK and the fifty libraries under it would otherwise load with
// every program, most of which never open a dialog. Plain C types cross it,
// and each side frees only what it allocated.
#include <cstdint>

namespace tvn::gui::input_dialog_module {

inline constexpr const char* kFileName = "libtvngui_input_dialog.so";
inline constexpr const char* kEntryName = "tvnInputDialogFunctions";

enum class CreateResult : std::int32_t {
    kCreated = 0,
    // GTK cannot start: no display.
    kNoDisplay = 1,
    // Another dialog's window exists.
    kAnotherOpen = 2,
};

// The window's one result: (1, edited text) on confirm, (0, "") on cancel.
// `text` lives for the call only; the window may be destroyed in it.
using ResultFunction = void (*)(void* context, std::int32_t code, const char* text);

struct Functions {
    // Shows a window with `initialText` selected and focused and at most
    // `maxLength` characters (0 or less: no limit); null with `*result` set
    // when none can be made.
    void* (*create)(const char* initialText, const char* caption, std::int32_t maxLength, std::int32_t flags,
                    ResultFunction onResult, void* context, CreateResult* result);
    bool (*exists)(const void* window);
    // Closes a window that still exists, without a result, and frees it.
    void (*destroy)(void* window);
    // Handles pending window events, a bounded number, without waiting.
    void (*pumpEvents)();
};

// The module's one exported function.
using EntryFunction = const Functions* (*)();

} // namespace tvn::gui::input_dialog_module
