// The module's exported face: the window behind GuiInputDialog through the
// plain functions of InputDialogModule.h.
#include "GuiInputDialogWindow.h"

namespace {

using tvn::gui::GuiInputDialogWindow;
namespace module = tvn::gui::input_dialog_module;

// The caller owns the returned handle until destroy; on null, *result tells why.
void* create(const char* initialText, const char* caption, std::int32_t maxLength, std::int32_t flags,
             module::ResultFunction onResult, void* context, module::CreateResult* result)
{
    auto* window = new GuiInputDialogWindow(onResult, context);
    *result = window->create(initialText, caption, maxLength, flags);
    if (*result != module::CreateResult::kCreated) {
        delete window;
        return nullptr;
    }
    return window;
}

// Turns false once the dialog closes, yet the handle still needs destroy.
bool exists(const void* window)
{
    return static_cast<const GuiInputDialogWindow*>(window)->exists();
}

// A dialog still open closes here without a call to onResult.
void destroy(void* window)
{
    delete static_cast<GuiInputDialogWindow*>(window);
}

// Button and key signals are dispatched in here, so onResult can run before this returns.
void pumpEvents()
{
    GuiInputDialogWindow::pumpEvents();
}

} // namespace

extern "C" __attribute__((visibility("default"))) const module::Functions* tvnInputDialogFunctions()
{
    // Filled by position, so the order must match the fields of Functions; static keeps the
    // returned pointer valid after the call.
    static const module::Functions functions{create, exists, destroy, pumpEvents};
    return &functions;
}
