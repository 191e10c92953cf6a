#pragma once
// How the GUI turns a name into its 16-byte id.
#include "orlet/OlQID.h"

namespace tvn::gui {

// With hashLongNames, a name longer than 15 bytes becomes the 15 hexadecimal
// digits of its MD5; otherwise the name is cut to 15 bytes (with the id's
// warning). A null name gives the empty id.
orlet::OlQID makeQID(const char* name, bool hashLongNames);

} // namespace tvn::gui
