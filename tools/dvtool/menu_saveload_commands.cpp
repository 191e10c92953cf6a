// dvtool menu saveload --dir T <action>: the game's save manager over the
// save database in data folder T, each action run to its end (the manager
// updated until idle) with the manager's log on stderr:
//   save N [--time S] [--title TEXT] [--text TEXT] [--route TEXT]
//   save-ex TYPE [...]   the same into the auto-save (0) or quick-save (1) slot
//   list                 one line per listed save, "N route=R time=T pic=P"
//                        (numbered slots, then 101 and 102)
//   remove-all           every listed save, one request at a time
//   items save           the save menu's list items in order: "new" for the
//                        new-save entry, then the slots
//   items load --autosave on|off   the load menu's: "auto", then the slots
// A save's record takes the texts as given (each cut to 127 bytes); --time
// defaults to 1.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Command.h"
#include "NumberArgs.h"
#include "dravel/fw/db/Database.h"
#include "dravel/fw/util/EnginePaths.h"
#include "game/app/saveload/SaveDatabaseAccess.h"
#include "game/app/saveload/SaveloadAccess.h"
#include "game/app/menu/MenuLoad.h"
#include "game/app/menu/MenuSave.h"
#include "game/app/saveload/SaveloadManager.h"

namespace dvtool {
namespace {

using mirel::app::saveload::SaveloadManager;

int runMenuSaveload(const Arguments& args);

const Command kMenuSaveload{"menu saveload",
                            "--dir T save N|save-ex TYPE [--time S] [--title TEXT] [--text TEXT] [--route TEXT] | "
                            "list | remove-all | items save | items load --autosave on|off",
                            "runs the save manager over the save database of data folder T: saves a record into "
                            "slot N or extra slot TYPE, lists the saves (\"N route=R time=T pic=P\"), removes "
                            "them all or prints the save or load menu's items in order",
                            runMenuSaveload};
const RegisterCommand kRegisterMenuSaveload(kMenuSaveload);

bool settle()
{
    return mirel::app::saveload::settleSaveload(std::chrono::seconds(30));
}

void copyField(char (&field)[dravel::fw::db::ThumbnailInfo::kTextSize], const std::string& text)
{
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.data(), std::min(text.size(), sizeof field - 1));
}

// The record options after the slot; false on a wrong one.
bool parseRecord(const Arguments& args, std::size_t first, dravel::fw::db::ThumbnailInfo& record)
{
    record.time = 1;
    for (std::size_t i = first; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) {
            return false;
        }
        const std::string& value = args[i + 1];
        if (args[i] == "--time") {
            char* end = nullptr;
            errno = 0;
            record.time = std::strtoll(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || errno != 0) {
                return false;
            }
        } else if (args[i] == "--title") {
            copyField(record.text1, value);
        } else if (args[i] == "--text") {
            copyField(record.text2, value);
        } else if (args[i] == "--route") {
            copyField(record.text3, value);
        } else {
            return false;
        }
    }
    return true;
}

void printEntry(const SaveloadManager& manager, std::int32_t context, const mirel::app::saveload::GameDataInfo& info)
{
    const std::int32_t type = context == 101 ? 0 : context == 102 ? 1 : 2;
    std::printf("%d route=%d time=%s pic=%s\n", context, info.route, info.timeText.c_str(),
                manager.thumbnailFileName(context, type).c_str());
}

// One line: "new" or "auto" for the entries without a slot, else the slot.
int printItems(const SaveloadManager& manager, const Arguments& args)
{
    using mirel::app::menu::MenuSaveLoadBase;
    std::vector<MenuSaveLoadBase::SlotItem> items;
    if (args.size() == 4 && args[3] == "save") {
        items = mirel::app::menu::MenuSave::listItems(manager, false);
    } else if (args.size() == 6 && args[3] == "load" && args[4] == "--autosave" &&
               (args[5] == "on" || args[5] == "off")) {
        items = mirel::app::menu::MenuLoad::listItems(manager, args[5] == "on", false);
    } else {
        return usageError(kMenuSaveload);
    }
    std::string line;
    for (const MenuSaveLoadBase::SlotItem& item : items) {
        line += line.empty() ? "" : " ";
        line += item.type == MenuSaveLoadBase::kTypeSlot ? std::to_string(item.slot) : item.hasData ? "auto" : "new";
    }
    std::printf("%s\n", line.c_str());
    return kExitOk;
}

int runAction(SaveloadManager& manager, const Arguments& args)
{
    const std::string& action = args[2];
    if (action == "items") {
        return printItems(manager, args);
    }
    if (action == "list" && args.size() == 3) {
        for (const auto& [slot, info] : manager.gameDataList()) {
            printEntry(manager, slot, info);
        }
        for (std::int32_t type = 0; type < 2; ++type) {
            if (manager.hasExSlotData(type)) {
                printEntry(manager, SaveloadManager::kExSlotContexts[type], *manager.getExSlotInfo(type));
            }
        }
        return kExitOk;
    }
    if (action == "remove-all" && args.size() == 3) {
        manager.removeAllGameData();
        if (!settle()) {
            return failure("the save manager stayed busy");
        }
        // The removals reach the disk with the container's next commit.
        dravel::fw::db::Database::getInstance()->flushSaveDataRequest();
        return settle() ? kExitOk : failure("the save manager stayed busy");
    }
    std::int32_t slot = -1;
    dravel::fw::db::ThumbnailInfo record;
    if (args.size() < 4 || !parseRecord(args, 4, record)) {
        return usageError(kMenuSaveload);
    }
    if (action == "save" && parseInt32(args[3], 0, SaveloadManager::kSlotCount - 1, slot)) {
        manager.saveGameDataAsync(slot, record, true);
    } else if (action == "save-ex" && parseInt32(args[3], 0, 1, slot)) {
        manager.saveGameDataAsyncToExSlot(slot, record, true);
    } else {
        return usageError(kMenuSaveload);
    }
    return settle() ? kExitOk : failure("the save manager stayed busy");
}

int runMenuSaveload(const Arguments& args)
{
    if (args.size() < 3 || args[0] != "--dir") {
        return usageError(kMenuSaveload);
    }
    attachStderrSink();
    dravel::fw::util::EnginePaths::setDataDirectory(args[1]);
    dravel::fw::db::Database::create();
    SaveloadManager& manager = SaveloadManager::create();
    int result = kExitOk;
    if (mirel::app::saveload::saveDatabase() == nullptr || !mirel::app::saveload::readSystemSave()) {
        result = failure("the save database in " + args[1] + " could not be opened");
    } else {
        manager.initGameDataList();
        result = settle() ? runAction(manager, args) : failure("the save list did not arrive");
    }
    SaveloadManager::destroy();
    dravel::fw::db::Database* db = dravel::fw::db::Database::getInstance();
    while (db->terminate() == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    dravel::fw::db::Database::destroy();
    return result;
}

} // namespace
} // namespace dvtool
