#include "GuiTeardownLog.h"

namespace tvn::gui {
namespace {

// Touched only by the thread that drives the GUI.
std::vector<std::string>* g_log = nullptr;

} // namespace

void installTeardownLog(std::vector<std::string>* log)
{
    g_log = log;
}

void noteTeardown(const char* what)
{
    if (g_log != nullptr) {
        g_log->emplace_back(what);
    }
}

} // namespace tvn::gui
