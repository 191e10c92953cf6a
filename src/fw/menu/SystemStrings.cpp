/*
 * Looks up texts by key or by error number in one table shared by all the functions here. The
 * loading functions go through table(), which creates the pack on first use, while the lookups
 * test the pointer themselves and fall back to the key or to "error" when nothing has been
 * created. Releasing drops the pack, and the next load starts a new one.
 */
#include "dravel/fw/menu/SystemStrings.h"

#include <cstdio>
#include <cstdlib>

#include "dravel/fw/util/Language.h"
#include "orlet/OlQID.h"

namespace dravel::fw::menu {
namespace {

// The languages without a table of their own read this one.
constexpr std::int32_t kEnglish = 2;
constexpr std::int32_t kKorean = 7;
constexpr std::int32_t kTraditionalChinese = 9;

std::unique_ptr<db::SystemStringPack> g_table;

// A missing row and a row without text both give "", so the result can always go into a
// std::string.
const char* rowText(const db::SystemStringPack::Row& row)
{
    return row != nullptr && row->jp() != nullptr ? row->jp() : "";
}

db::SystemStringPack& table()
{
    if (g_table == nullptr) {
        g_table = std::make_unique<db::SystemStringPack>();
        // The selector is a function, not a fixed number: whenever it is called it asks for the
        // current language again.
        g_table->setLanguageSelector([] { return SystemStrings::tableLanguage(getLanguage()); });
    }
    return *g_table;
}

} // namespace

std::int32_t SystemStrings::tableLanguage(std::int32_t language)
{
    // Languages 7, 8 and 9 map to 2; others pass through unchanged.
    return language >= kKorean && language <= kTraditionalChinese ? kEnglish : language;
}

void SystemStrings::initialize()
{
    // Releasing first drops rows added earlier through loadFile or loadText.
    release();
    table().loadByName(db::kSystemStringTableName);
}

void SystemStrings::release()
{
    g_table.reset();
}

bool SystemStrings::loadFile(std::string_view fileName)
{
    return table().loadByName(fileName);
}

bool SystemStrings::has(std::string_view key)
{
    const std::string name(key);
    return g_table != nullptr && !key.empty() && g_table->findById(orlet::OlQID(name.c_str())) != nullptr;
}

std::vector<std::string> SystemStrings::keys()
{
    std::vector<std::string> keys;
    if (g_table == nullptr) {
        return keys;
    }
    const auto table = g_table->table();
    for (const auto* row : table->rows()) {
        orlet::OlQID id;
        row->id(&id);
        keys.emplace_back(id.c_str());
    }
    return keys;
}

bool SystemStrings::loadText(std::string_view text)
{
    return table().load(text.data(), text.size());
}

std::string SystemStrings::getSystemString(std::string_view key)
{
    // An unknown key comes back as it is, but a known row without text gives an empty string.
    if (g_table != nullptr && !key.empty()) {
        const std::string name(key);
        if (const auto row = g_table->findById(orlet::OlQID(name.c_str()))) {
            return rowText(row);
        }
    }
    return std::string(key);
}

std::int32_t SystemStrings::errorLookupNumber(std::int32_t code)
{
    // Codes of the -10001 ... -10999 block share the messages of -1 ... -999.
    const std::int64_t lookup = code >= -10999 && code <= -10001 ? code + 10000 : code;
    // -10005 becomes -5 and then 5, while -11000 lies outside the block and becomes 11000. The
    // 64-bit value lets the lowest 32-bit code lose its sign without overflow.
    return static_cast<std::int32_t>(std::llabs(lookup));
}

std::string SystemStrings::errorText(std::int32_t code, std::int32_t number)
{
    char shown[16];
    // A non-zero number replaces the code in the shown text only; the row is still found by the
    // code.
    std::snprintf(shown, sizeof shown, "(%d)", number != 0 ? number : code);
    std::string message;
    if (g_table != nullptr) {
        auto row = g_table->findByNumber(errorLookupNumber(code));
        if (row == nullptr) {
            row = g_table->findById(orlet::OlQID("err_default"));
        }
        message = rowText(row);
    }
    if (message.empty()) {
        message = "error";
    }
    return message + "\n" + shown;
}

} // namespace dravel::fw::menu
