/*
 * Builds ids from names, hashing a name only when the caller asks for it and the name exceeds
 * kMaxLength.
 */
#include "tvn/gui/GuiNames.h"

#include <cstring>

namespace tvn::gui {

orlet::OlQID makeQID(const char* name, bool hashLongNames)
{
    if (hashLongNames && name != nullptr && std::strlen(name) > orlet::OlQID::kMaxLength) {
        orlet::OlQID id;
        orlet::OlQID::fromHash(id, name);
        return id;
    }
    return orlet::OlQID(name);
}

} // namespace tvn::gui
