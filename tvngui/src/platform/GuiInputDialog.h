#pragma once
// The small desktop window in which the player edits the text of an
// input-text component: a caption, a one-line entry, "OK" and "Cancel",
// kept above the game window.
//
// Main thread only, and one dialog at a time. The window system is started
// on the first open, so a player that never opens one starts without it and
// a run without a display only sees that open fail.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "orlet/OlMemory.h"

namespace tvn::gui {

class InputTextComponentNode;

class GuiInputDialog : public orlet::OlMemoryObjectAttr<> {
public:
    // Called once per open: (1, edited text) when the user confirms, (0, "")
    // when they cancel or the window cannot be opened.
    using ResultCallback = std::function<void(std::int32_t code, const std::string& text)>;
    // The component's callback; kept for it, never called by the dialog.
    using TextCallback = std::function<void(InputTextComponentNode*)>;

    // Flag of `open`: the entry shows '*' for every character.
    static constexpr std::int32_t kPasswordFlag = 0x10;

    GuiInputDialog();
    // An open window is closed without a result.
    ~GuiInputDialog();

    // Opens the window with the UTF-8 `initialText` selected and `caption`
    // as its title; at most `maxLength` characters can be entered (0 or less:
    // no limit). False, after the callback got (0, ""), when a dialog is
    // already open, a text is not valid UTF-8 or no window can be made.
    // The callback must not delete this dialog; delete it once `isOpen` is
    // false.
    bool open(const std::string& initialText, const std::string& caption, std::int32_t maxLength, std::int32_t reserved,
              ResultCallback resultCallback, std::int32_t flags);
    void setTextCallback(TextCallback callback);
    // Handles the window's pending events without waiting, then tells
    // whether the window still exists; call it once a frame.
    bool isOpen();

private:
    // The window's result, passed on to the result callback.
    static void finish(void* dialog, std::int32_t code, const char* text);

    struct WindowDeleter {
        void operator()(void* window) const noexcept;
    };

    ResultCallback resultCallback_;
    TextCallback textCallback_;
    // The window, made by the dialog module (see platform/InputDialogModule.h).
    std::unique_ptr<void, WindowDeleter> window_;
};

} // namespace tvn::gui
