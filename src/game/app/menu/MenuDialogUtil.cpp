/*
 * Runs confirmation dialogs as sequences that the caller polls by id. add stores the message and
 * callbacks, and each later poll takes at most one step: call onOpen, open the window, wait for an
 * answer, then report it. The answer is returned by a single poll; after that the sequence reports
 * finished until remove drops it. All calls work on one shared instance, which add creates if none
 * is installed.
 */
#include "game/app/menu/MenuDialogUtil.h"

#include <utility>

#include "game/app/menu/MenuApi.h"
#include "game/app/util/GameLog.h"

namespace mirel::app::menu {
namespace {

std::unique_ptr<MenuDialogUtil>& installedInstance()
{
    static std::unique_ptr<MenuDialogUtil> instance;
    return instance;
}

// Process-wide, so an id stays unique across instances.
std::int32_t nextSequenceId = 1;

} // namespace

// Replacing the instance destroys the old one with its sequences, so polling their ids then logs
// an error. Null uninstalls it until the next add.
void MenuDialogUtil::setInstance(std::unique_ptr<MenuDialogUtil> instance)
{
    installedInstance() = std::move(instance);
}

// Nothing opens here; the window appears on the second poll of the returned id.
std::int32_t MenuDialogUtil::add(const std::string& messageKey, OpenCallback onOpen, ResultCallback onResult,
                                 CloseCallback onClose)
{
    std::unique_ptr<MenuDialogUtil>& instance = installedInstance();
    if (!instance) {
        // Tools and tests that run a frame without the game frame's start
        // still get their confirmations.
        instance = std::make_unique<MenuDialogUtil>();
    }
    const std::int32_t id = nextSequenceId++;
    Sequence& sequence = instance->sequences_[id];
    sequence.messageKey = messageKey;
    sequence.onOpen = std::move(onOpen);
    sequence.onResult = std::move(onResult);
    sequence.onClose = std::move(onClose);
    return id;
}

std::int32_t MenuDialogUtil::updateYesNo(std::int32_t id)
{
    return update(id, Kind::YesNo, __LINE__);
}

std::int32_t MenuDialogUtil::updateOk(std::int32_t id)
{
    return update(id, Kind::Ok, __LINE__);
}

std::int32_t MenuDialogUtil::updateQuickLoad(std::int32_t id)
{
    return update(id, Kind::QuickLoad, __LINE__);
}

void MenuDialogUtil::remove(std::int32_t id)
{
    if (MenuDialogUtil* instance = installedInstance().get()) {
        instance->sequences_.erase(id);
    }
}

// The kind is not stored in the sequence, so the caller must poll an id with the same function
// throughout. The line tells the log which of those functions was used.
std::int32_t MenuDialogUtil::update(std::int32_t id, Kind kind, std::int32_t line)
{
    MenuDialogUtil* instance = installedInstance().get();
    Sequence* found = nullptr;
    if (instance != nullptr) {
        const auto entry = instance->sequences_.find(id);
        found = entry != instance->sequences_.end() ? &entry->second : nullptr;
    }
    if (found == nullptr) {
        debug::gameLog(orlet::OlLogLevel::Error, "MenuDialogUtil", line, "dialog not init yet!");
        return kUnknown;
    }
    Sequence& sequence = *found;
    switch (sequence.step) {
    case 0:
        // The step moves on before the callback, so a nested poll cannot run it twice. The
        // sequence is not touched afterwards, as the callback may have erased it.
        sequence.step = 1;
        if (sequence.onOpen) {
            // Copied: the callable may add or remove sequences.
            const OpenCallback onOpen = sequence.onOpen;
            onOpen();
        }
        return kRunning;
    case 1:
        sequence.windowId = kind == Kind::YesNo ? MenuApi::openYesNoDialog(sequence.messageKey)
                            : kind == Kind::Ok  ? MenuApi::openOkDialogText(sequence.messageKey)
                                                : MenuApi::openQuickLoadDialog(sequence.messageKey);
        sequence.step = 2;
        return kRunning;
    case 2: {
        if (MenuApi::findObject(sequence.windowId) == nullptr) {
            return kRunning;
        }
        const std::int32_t result = MenuApi::getResult(sequence.windowId);
        // 0 is yes for every kind, and 1 is no except for an OK dialog. Other values keep the
        // sequence waiting.
        const bool answered = result == 0 || (result == 1 && kind != Kind::Ok);
        if (!answered) {
            return kRunning;
        }
        MenuApi::requestClose(sequence.windowId);
        // The sequence is finished before onResult runs, and the return value uses the local
        // result, so the callback may remove this id.
        sequence.step = 3;
        sequence.windowId = 0;
        if (sequence.onResult) {
            const ResultCallback onResult = sequence.onResult;
            onResult(result == 0);
        }
        return result == 0 ? kYes : kNo;
    }
    case 3:
        return kFinished;
    default:
        return kUnknown;
    }
}

} // namespace mirel::app::menu
