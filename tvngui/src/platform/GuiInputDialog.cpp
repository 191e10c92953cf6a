#include "GuiInputDialog.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include <utf8.h>

#include "InputDialogModule.h"
#include "orlet/OlLogger.h"

namespace tvn::gui {
namespace {

namespace module = input_dialog_module;

// The entry takes C strings: a NUL inside the text counts as invalid too.
bool isValidText(const std::string& text)
{
    return text.find('\0') == std::string::npos && utf8::is_valid(text.begin(), text.end());
}

// Set once the module is loaded; until then there is no window to pump.
const module::Functions* g_loaded = nullptr;

// The window module beside the executable, loaded on the first call and kept:
// null when it cannot be loaded (logged once).
const module::Functions* windowModule()
{
    static const module::Functions* const functions = []() -> const module::Functions* {
        std::error_code error;
        const std::filesystem::path path =
            std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / module::kFileName;
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            orlet::OlLogger::error("GuiInputDialog: cannot load the window module: %s", dlerror());
            return nullptr;
        }
        auto entry = reinterpret_cast<module::EntryFunction>(dlsym(handle, module::kEntryName));
        if (entry == nullptr) {
            orlet::OlLogger::error("GuiInputDialog: %s has no %s", path.c_str(), module::kEntryName);
            return nullptr;
        }
        return entry();
    }();
    g_loaded = functions;
    return functions;
}

} // namespace

void GuiInputDialog::WindowDeleter::operator()(void* window) const noexcept
{
    // A window exists only once the module was loaded.
    g_loaded->destroy(window);
}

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
    if (window_ != nullptr && g_loaded->exists(window_.get())) {
        return fail();
    }
    if (!isValidText(initialText) || !isValidText(caption)) {
        orlet::OlLogger::warn("GuiInputDialog: the text or caption is not valid UTF-8");
        return fail();
    }
    const module::Functions* functions = windowModule();
    if (functions == nullptr) {
        return fail();
    }
    module::CreateResult result = module::CreateResult::kCreated;
    void* window = functions->create(initialText.c_str(), caption.c_str(), maxLength, flags, &GuiInputDialog::finish,
                                     this, &result);
    if (window == nullptr) {
        if (result == module::CreateResult::kNoDisplay) {
            orlet::OlLogger::warn("GuiInputDialog: no display for the text input window");
        }
        return fail();
    }
    resultCallback_ = std::move(resultCallback);
    window_.reset(window);
    return true;
}

void GuiInputDialog::setTextCallback(TextCallback callback)
{
    textCallback_ = std::move(callback);
}

bool GuiInputDialog::isOpen()
{
    if (g_loaded == nullptr) {
        return false;
    }
    g_loaded->pumpEvents();
    return window_ != nullptr && g_loaded->exists(window_.get());
}

void GuiInputDialog::finish(void* dialog, std::int32_t code, const char* text)
{
    auto* self = static_cast<GuiInputDialog*>(dialog);
    // Moved out first: the callback may delete this dialog.
    ResultCallback callback = std::move(self->resultCallback_);
    self->resultCallback_ = nullptr;
    if (callback) {
        callback(code, text);
    }
}

} // namespace tvn::gui
