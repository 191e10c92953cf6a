#include "tvn/gui/GuiInputDialog.h"

#include <utility>

#include <glib.h>

#include "GuiInputDialogWindow.h"
#include "orlet/OlLogger.h"

namespace tvn::gui {
namespace {

// The entry takes C strings: a NUL inside the text counts as invalid too.
bool isValidText(const std::string& text)
{
    return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr) != FALSE;
}

} // namespace

GuiInputDialog::GuiInputDialog() = default;

GuiInputDialog::~GuiInputDialog() = default;

bool GuiInputDialog::open(const std::string& initialText, const std::string& caption, std::int32_t maxLength,
                          std::int32_t /*reserved*/, ResultCallback resultCallback, std::int32_t flags)
{
    // A failed open answers the caller's callback and leaves an open
    // window's callback in place.
    auto fail = [&resultCallback]() {
        if (resultCallback) {
            resultCallback(0, std::string());
        }
        return false;
    };
    if (window_ != nullptr && window_->exists()) {
        return fail();
    }
    if (!isValidText(initialText) || !isValidText(caption)) {
        orlet::OlLogger::warn("GuiInputDialog: the text or caption is not valid UTF-8");
        return fail();
    }
    auto window = std::make_unique<GuiInputDialogWindow>(*this);
    if (!window->create(initialText, caption, maxLength, flags)) {
        return fail();
    }
    resultCallback_ = std::move(resultCallback);
    window_ = std::move(window);
    return true;
}

void GuiInputDialog::setTextCallback(TextCallback callback)
{
    textCallback_ = std::move(callback);
}

bool GuiInputDialog::isOpen()
{
    GuiInputDialogWindow::pumpEvents();
    return window_ != nullptr && window_->exists();
}

void GuiInputDialog::finish(std::int32_t code, const std::string& text)
{
    // Moved out first: the callback may delete this dialog.
    ResultCallback callback = std::move(resultCallback_);
    resultCallback_ = nullptr;
    if (callback) {
        callback(code, text);
    }
}

} // namespace tvn::gui
