#pragma once
// What the dash and spline move tags share: their yes/no options, the
// companions of a page and the start of a dash on a chosen layer
// (KAGStageTags_dash.cpp).
#include <cstdint>
#include <memory>
#include <vector>

#include "game/app/krkrz/base/KAGAttributes.h"

namespace mirel::app::krkrz {

class KAGLayer;
class KAGService;

// "textoff": only a value that starts with a digit changes it, to whether
// its number is not 0; absent or any other value gives true.
bool readTextoffOption(const KAGAttributeMap& attributes);
// "hidefg": "false" gives false, a value that starts with a digit whether
// its number is not 0; absent or any other value gives true.
bool readHidefgOption(const KAGAttributeMap& attributes);
// The page's picture layers that may move with a dash: not dead and not
// placed at 'a', 'h', 'n' or 's'; `exclude` (may be null) is left out.
std::vector<std::shared_ptr<KAGLayer>> dashCompanions(KAGService& service, std::int32_t page, const KAGLayer* exclude);

} // namespace mirel::app::krkrz
