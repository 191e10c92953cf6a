#pragma once
// The comma lists of the "rep" tag, read so that the n-th entries of every
// list describe the same picture.
#include <string>
#include <vector>

#include "game/app/krkrz/base/KAGAttributes.h"

namespace mirel::app::krkrz {

struct RepLists {
    using Names = std::vector<std::string>;

    Names storages, poss, layers, indexes, lefts, tops, opacities, fliplrs, flipuds, leavelayers;
};

// Each list split at ',' keeping empty fields (an absent list is empty);
// then the position attributes "l", "lc", "c", "rc" and "r" that are present
// append their storage, their own name and the index "1000" to "5000" at the
// ends of the storage, position and index lists.
RepLists readRepLists(const KAGAttributeMap& attributes);

} // namespace mirel::app::krkrz
