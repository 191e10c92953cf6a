// GuiManager: the text dump of the manager's state, one info line each, for
// reading a running manager out of the log.
#include <cstddef>
#include <cstdint>

#include "orlet/OlLogger.h"
#include "orlet/OlMemory.h"
#include "../component/GeneralComponentManager.h"
#include "../input/GuiCollisionList.h"
#include "../input/GuiFocusManager.h"
#include "GuiManager_local.h"
#include "../texture/GuiTextureManager.h"
#include "tvn/gui/GuiTransitionManager.h"

namespace tvn::gui {
namespace {

// The count line and one line per entry; an empty array says nothing, so the
// dump of an idle manager stays short.
template <class MenuArray>
void dumpMenuArray(const MenuArray& array, const char* countFormat, const char* entryFormat)
{
    if (array.count == 0) {
        return;
    }
    orlet::OlLogger::info(countFormat, array.count);
    for (std::int32_t i = 0; i < array.count; ++i) {
        orlet::OlLogger::info(entryFormat, i, array.entries[static_cast<std::size_t>(i)]->getName().c_str());
    }
}

// Unlike dumpMenuArray, the count line is written for an empty list too, so "count 0" in the log
// means the list was looked at and held no names.
void dumpNames(const std::vector<orlet::OlQID>& names, const char* countFormat, const char* entryFormat)
{
    // The size is narrowed to int because the format reads it with %d, and a size_t passed through
    // a variadic call would not match that.
    orlet::OlLogger::info(countFormat, static_cast<int>(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i) {
        orlet::OlLogger::info(entryFormat, static_cast<int>(i), names[i].c_str());
    }
}

} // namespace

void GuiManager::dump()
{
    orlet::OlLogger::info("-- start gui dump --");
    // The byte total is widened to long long to match %lld whatever integer type the provider
    // returns.
    orlet::OlLogger::info("memory(orlet) : %d %lld", static_cast<int>(orlet::OlMemoryProvider::getBlockCount()),
                          static_cast<long long>(orlet::OlMemoryProvider::getAllocatedBytes()));

    orlet::OlLogger::info("layer count %d", static_cast<int>(local_->layers_.size()));
    for (std::size_t i = 0; i < local_->layers_.size(); ++i) {
        orlet::OlLogger::info(" layer[%d] : %s", static_cast<int>(i), local_->layers_[i]->getName().c_str());
    }
    dumpNames(local_->residentLayerNames_, "resident layer count %d", " layer[%d] : %s");

    orlet::OlLogger::info("menu count %d", static_cast<int>(local_->menus_.size()));
    for (std::size_t i = 0; i < local_->menus_.size(); ++i) {
        // The number after the name is 1 for a resident menu and 0 for others; the separate list
        // of resident names follows below, so the two can be compared.
        orlet::OlLogger::info(" menu[%d] : %s %d", static_cast<int>(i), local_->menus_[i]->getName().c_str(),
                              local_->menus_[i]->isResident() ? 1 : 0);
    }
    dumpNames(local_->residentMenuNames_, "resident menu count %d", " menu[%d] : %s");

    // These four arrays hold plain pointers to menus. Their names can be read here because
    // unloadMenu takes a menu out of all four arrays before it erases the menu from menus_.
    dumpMenuArray(local_->activeMenus_, "active menu count %d", " active menu[%d] : %s");
    dumpMenuArray(local_->deactiveQueue_, "deactive queue count %d", " deactive queue[%d] : %s");
    dumpMenuArray(local_->keepQueue_, "keep queue count %d", " keep queue[%d] : %s");
    dumpMenuArray(local_->activeQueue_, "active queue count %d", " active queue[%d] : %s");

    // The component-file manager exists between initialize and terminate only.
    if (componentFiles_ != nullptr) {
        componentFiles_->dump();
    }
    // The remaining managers are called without a null test, so dump needs them to exist, unlike
    // the component-file manager above.
    transitionManager_->dumpCounts();
    systemCollisions_->dump();
    focusManager_->dumpCounts();
    textureManager_->dump();
    orlet::OlLogger::info("-- end gui dump --");
}

} // namespace tvn::gui
