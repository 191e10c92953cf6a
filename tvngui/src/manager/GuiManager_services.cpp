// GuiManager: the services around the menu machinery: the root path, the
// on-screen log, the event-listener lists, menu input blocks, draw
// suppression and the full clear.
#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "../component/CustomAnimation.h"
#include "../font/GuiFontManager.h"
#include "GuiScreenLog.h"
#include "GuiManager_local.h"
#include "../menu/GuiMenuLoader.h"
#include "../texture/GuiTextureManager.h"
#include "tvn/gui/GuiTransitionManager.h"

namespace tvn::gui {
namespace {

// Input-block reason bits of a menu's layers.
constexpr std::int32_t kOtherMenusBlock = 2;
constexpr std::int32_t kOtherMenusStrongBlock = 128;
constexpr std::int32_t kAllMenusBlock = 256;

// A log line is formatted into a buffer of this size (longer lines are cut).
constexpr std::size_t kLogLineSize = 1024;
// The on-screen log's font set and size.
constexpr const char* kLogFontLabel = "Common";
constexpr std::int32_t kLogFontSize = 24;

// `clearAll` empties the first fourteen scratch node vectors.
constexpr std::size_t kClearedScratchVectors = 14;

} // namespace

GuiWidgetLayoutReader* GuiServices::getWidgetLayoutReader() const
{
    return menuLoader_.get();
}

bool GuiServices::isTransitionBusy() const
{
    return transitionManager_ != nullptr && transitionManager_->isBusy();
}

void GuiManager::setRootPath(const std::string& rootPath, const std::string& layerSuffix)
{
    // Both members are set before the loader is told, because line three passes them on. A suffix
    // of "_hd" gives the folder name "layers_hd", and an empty suffix gives plain "layers".
    rootPath_ = rootPath;
    local_->layerFolderName_ = "layers" + layerSuffix;
    menuLoader_->setRootPath(rootPath_, local_->layerFolderName_);
}

const std::string& GuiManager::getRootPath() const
{
    return rootPath_;
}

void GuiManager::setLogEnabled(bool enabled)
{
    settings_.logEnabled = enabled;
    // Clearing here means that lines from before the switch-off do not reappear when the log is
    // enabled again.
    if (!enabled && local_->screenLog_) {
        local_->screenLog_->clear();
    }
}

// Texts are UTF-8 throughout, so the line goes to the font creator as formatted.
void GuiManager::log(const std::array<float, 4>& color, const char* format, ...)
{
    if (!settings_.logEnabled || !local_->screenLog_) {
        return;
    }
    char line[kLogLineSize];
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    // vsnprintf returns the full length the text needed, so a line cut at 1023 characters still
    // passes with, say, 2000. Only a negative result, a formatting error, drops the line.
    if (written < 0) {
        return;
    }
    // Without a font manager the creator is null, and addLine then adds nothing.
    local_->screenLog_->addLine(fontManager_ ? fontManager_->getCreator() : nullptr, makeQID(kLogFontLabel),
                                kLogFontSize, color, line);
}

void GuiManager::unloadAllFonts()
{
    if (fontManager_) {
        fontManager_->unloadAllFonts();
    }
}

void GuiManager::clearAll()
{
    unloadAllFonts();
    // In fixed setup mode only the fonts go. The custom animation, menus, scratch vectors and
    // loaded documents are left as they are.
    if (settings_.fixedSetupMode) {
        return;
    }
    unloadAllFonts();
    customAnimation_->clear();
    reset();
    for (std::size_t i = 0; i < kClearedScratchVectors; ++i) {
        scratchNodes_[i].clear();
    }
    menuLoader_->clearDocuments();
}

std::int32_t GuiManager::getMemoryMB() const
{
    const std::int64_t bytes = settings_.textTextureBytes + textureManager_->getTotalBytes();
    // Whole mebibytes, rounded down: 3670016 bytes (3.5 MB) are reported as 3.
    return static_cast<std::int32_t>(bytes / 1048576);
}

bool GuiManager::isLoadingTextures() const
{
    return textureManager_->isLoading();
}

void GuiServices::addEventListener(IGuiEventListener* listener, std::int32_t index)
{
    if (index < 0 || index >= static_cast<std::int32_t>(eventListeners_.size())) {
        return;
    }
    std::vector<IGuiEventListener*>& list = eventListeners_[static_cast<std::size_t>(index)];
    // Erasing first keeps a listener at most once in each list, and adding it again moves it to
    // the front: adding B to {A, B} gives {B, A}.
    std::erase(list, listener);
    list.insert(list.begin(), listener);
}

bool GuiServices::hasEventListeners() const
{
    return std::any_of(eventListeners_.begin(), eventListeners_.end(),
                       [](const std::vector<IGuiEventListener*>& list) { return !list.empty(); });
}

void GuiManager::setOtherMenusInputEnabled(const orlet::OlQID& name, bool enable, bool strong)
{
    for (const auto& menu : local_->menus_) {
        // The named menu is skipped when enabling as well as when blocking, and `strong` picks
        // which reason bit is changed. A call that lifts a block should therefore repeat the name
        // and the strength of the call that set it.
        if (!menu->isResident() && !(menu->getName() == name)) {
            menu->setWidgetFlags(enable, strong ? kOtherMenusStrongBlock : kOtherMenusBlock);
        }
    }
}

void GuiManager::setAllMenusInputEnabled(bool enable)
{
    for (const auto& menu : local_->menus_) {
        if (!menu->isResident()) {
            menu->setWidgetFlags(enable, kAllMenusBlock);
        }
    }
}

void GuiManager::refreshAllMenuSections()
{
    for (const auto& menu : local_->menus_) {
        menu->refreshSections();
    }
}

bool GuiManager::isDrawSuppressed(bool ignoreHold) const
{
    // This flag outranks every reason below. Of those, `ignoreHold` leaves out only the blackout
    // hold, so a cross-fade hold or a running settle still suppresses drawing.
    if (settings_.blackoutSuppressed) {
        return false;
    }
    return settings_.crossFadeHold || settings_.settle || (!ignoreHold && settings_.blackoutHold);
}

void GuiManager::setSettle(bool settle)
{
    settings_.settle = settle;
    // The timer restarts on each call, so setting the flag again during a settle begins the full
    // wait anew. The per-frame update counts it up and clears the flag.
    settings_.settleTimer = 0.0f;
}

} // namespace tvn::gui
