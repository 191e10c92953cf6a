/*
 * Keeps the process's one factory behind a file-local pointer; a failed allocation leaves it null,
 * so a later createInstance tries again.
 */
#include "GuiNodeFactory.h"

#include <new>

namespace tvn::gui {
namespace {

GuiNodeFactory* instance = nullptr;

} // namespace

void GuiNodeFactory::createInstance()
{
    if (instance == nullptr) {
        instance = new (std::nothrow) GuiNodeFactory();
    }
}

void GuiNodeFactory::releaseInstance()
{
    delete instance;
    instance = nullptr;
}

GuiNodeFactory* GuiNodeFactory::getInstance()
{
    return instance;
}

} // namespace tvn::gui
