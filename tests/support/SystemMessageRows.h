#pragma once
// The engine menus started afresh with a system string table holding one row
// per key (its text the key), for the engine conversations that show a
// dialog only when its message exists.
#include <string>
#include <vector>

#include "dravel/fw/menu/MenuApi.h"
#include "dravel/fw/menu/SystemStrings.h"

namespace dravel::test {

inline void resetSystemMenus(const std::vector<std::string>& keys = {})
{
    fw::menu::MenuApi::initialize();
    std::string text = "DAT\nid=qid::label=str::jp=lstr::\n";
    for (const std::string& key : keys) {
        text += key + "::" + key + "::" + key + "::\n";
    }
    fw::menu::SystemStrings::loadText(text);
}

} // namespace dravel::test
