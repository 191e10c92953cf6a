#include "GuiFrameSteps.h"

namespace tvn::gui {
namespace {

// Touched only by the thread that drives the GUI.
std::vector<std::string>* g_steps = nullptr;

} // namespace

void installFrameStepLog(std::vector<std::string>* log)
{
    g_steps = log;
}

void noteFrameStep(const char* step)
{
    if (g_steps != nullptr) {
        g_steps->emplace_back(step);
    }
}

} // namespace tvn::gui
