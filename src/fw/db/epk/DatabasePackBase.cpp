// Reading a table's file: resolve, read, unseal; loading by name.
#include "dravel/fw/db/DatabasePackBase.h"

#include "dravel/fw/db/Database.h"
#include "dravel/fw/db/DatabasePackUpdateMonitor.h"
#include "dravel/fw/util/Language.h"
#include "dravel/fw/util/LogOutput.h"
#include "purchase/EncryptedFile.h"

namespace dravel::fw::db {

// The file name without its folders and its last extension: "/epk/item.v2.epk" gives "item.v2".
std::string databasePackKey(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = file.rfind('.');
    return std::string(dot == std::string_view::npos ? file : file.substr(0, dot));
}

DatabasePackBase::DatabasePackBase()
{
    if (Database* database = Database::getInstance()) {
        database->addPack(this);
    }
}

DatabasePackBase::~DatabasePackBase()
{
    // loadByNameWatched hands the monitor a reference to this pack, so the tie is cut before the
    // pack goes away.
    DatabasePackUpdateMonitor::detach(*this);
    if (Database* database = Database::getInstance()) {
        database->removePack(this);
    }
}

std::int32_t DatabasePackBase::language() const
{
    return languageSelector_ ? languageSelector_() : getLanguage();
}

std::optional<DatabasePackText> DatabasePackBase::readPackFile(std::string_view name) const
{
    const std::string path = resolvePackPath(name);
    debugPrint("load epk <%s>\n", path.c_str());
    std::shared_ptr<util::FileBuffer> buffer = util::FileUtil::readFile(path, 0);
    if (!buffer || buffer->data == nullptr) {
        return std::nullopt;
    }
    // The key comes from the resolved path's file name, not its folder, so a table has the same
    // key in every locale folder, and a renamed file gets a different one.
    const std::string key = databasePackKey(path);
    const int length =
        purchase::EncryptedFile::decrypt(key.data(), key.size(), buffer->data, std::size_t(buffer->size));
    if (length < 0) {
        return std::nullopt;
    }
    // The length is that of the decrypted text, not of the file; the buffer moves along to keep
    // the bytes alive.
    return DatabasePackText{std::move(buffer), std::size_t(length)};
}

bool DatabasePackBase::loadByName(std::string_view name)
{
    const std::optional<DatabasePackText> text = readPackFile(name);
    // A file that can't be read or decrypted still reaches load, as null with length 0, and load
    // decides the result.
    return text ? load(text->data(), text->length) : load(nullptr, 0);
}

bool DatabasePackBase::loadByNameWatched(std::string_view name, ReloadCallback callback)
{
    if (DatabasePackUpdateMonitor* monitor = DatabasePackUpdateMonitor::instance()) {
        // Registered before loading, so the file is watched even when this first load fails.
        monitor->watch(std::string(name), resolvePackPath(name), *this, std::move(callback));
    }
    return loadByName(name);
}

} // namespace dravel::fw::db
