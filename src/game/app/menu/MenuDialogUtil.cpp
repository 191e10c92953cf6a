#include "game/app/menu/MenuDialogUtil.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "game/app/krkrz/standin/KagMenuStandIn.h"

namespace mirel::app::menu {
namespace {

struct Sequence {
    std::int32_t id = 0;
    std::string messageKey;
    MenuDialogUtil::OpenCallback onOpen;
    MenuDialogUtil::ResultCallback onResult;
    MenuDialogUtil::CloseCallback onClose;
    // The open dialog object; 0 before the first poll.
    std::int32_t dialogId = 0;
    bool answered = false;
};

struct Sequences {
    std::vector<Sequence> list;
    std::int32_t nextId = 1;
};

Sequences& sequences()
{
    static Sequences state;
    return state;
}

Sequence* find(std::int32_t id)
{
    auto& list = sequences().list;
    const auto it = std::find_if(list.begin(), list.end(), [id](const Sequence& s) { return s.id == id; });
    return it != list.end() ? &*it : nullptr;
}

std::int32_t poll(std::int32_t id, bool yesNo)
{
    Sequence* sequence = find(id);
    if (sequence == nullptr) {
        return MenuDialogUtil::kUnknown;
    }
    if (sequence->answered) {
        return MenuDialogUtil::kFinished;
    }
    if (sequence->dialogId == 0) {
        sequence->dialogId =
            yesNo ? MenuApi::openYesNoDialog(sequence->messageKey) : MenuApi::openOkDialogText(sequence->messageKey);
        if (sequence->onOpen) {
            sequence->onOpen();
        }
        return MenuDialogUtil::kRunning;
    }
    const std::int32_t result = MenuApi::getResult(sequence->dialogId);
    // A dialog closed from outside counts as closed, which an OK dialog and
    // the callers treat as its answer.
    const bool gone = MenuApi::findObject(sequence->dialogId) == nullptr;
    if (result < 0 && !gone) {
        return MenuDialogUtil::kRunning;
    }
    const bool yes = !yesNo || gone || result == 0;
    MenuApi::requestClose(sequence->dialogId);
    sequence->dialogId = 0;
    sequence->answered = true;
    // The callbacks may add or remove sequences: work on copies.
    const MenuDialogUtil::ResultCallback onResult = sequence->onResult;
    const MenuDialogUtil::CloseCallback onClose = sequence->onClose;
    if (onResult) {
        onResult(yes);
    }
    if (onClose) {
        onClose();
    }
    return yes ? MenuDialogUtil::kYes : MenuDialogUtil::kNo;
}

} // namespace

std::int32_t MenuDialogUtil::add(const std::string& messageKey, OpenCallback onOpen, ResultCallback onResult,
                                 CloseCallback onClose)
{
    Sequence sequence;
    sequence.id = sequences().nextId++;
    sequence.messageKey = messageKey;
    sequence.onOpen = std::move(onOpen);
    sequence.onResult = std::move(onResult);
    sequence.onClose = std::move(onClose);
    sequences().list.push_back(std::move(sequence));
    return sequences().list.back().id;
}

std::int32_t MenuDialogUtil::updateYesNo(std::int32_t id)
{
    return poll(id, true);
}

std::int32_t MenuDialogUtil::updateOk(std::int32_t id)
{
    return poll(id, false);
}

std::int32_t MenuDialogUtil::updateQuickLoad(std::int32_t id)
{
    return poll(id, true);
}

void MenuDialogUtil::remove(std::int32_t id)
{
    if (const Sequence* sequence = find(id); sequence != nullptr && sequence->dialogId != 0) {
        MenuApi::requestClose(sequence->dialogId);
    }
    std::erase_if(sequences().list, [id](const Sequence& s) { return s.id == id; });
}

void MenuDialogUtil::clear()
{
    sequences() = Sequences{};
}

} // namespace mirel::app::menu
