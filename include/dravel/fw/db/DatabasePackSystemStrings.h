#pragma once
// The engine's system string table ("dravel::dravelsysteminternalstring.epk",
// read from the data path's ".dravel/epk" folder): one message text per row,
// in its "jp" column. Its rows are the generated DRAVELSYSTEMINTERNALSTRING
// family.
#include "dravel/epk/autogen/DRAVELSYSTEMINTERNALSTRING.h"
#include "dravel/fw/db/DatabasePack.h"

namespace dravel::fw::db {

inline constexpr const char* kSystemStringTableName = "dravel::dravelsysteminternalstring.epk";

using SystemStringPack =
    DatabasePack<epk::autogen::DRAVELSYSTEMINTERNALSTRING, epk::autogen::DRAVELSYSTEMINTERNALSTRING_s,
                 epk::autogen::DRAVELSYSTEMINTERNALSTRING_r>;

} // namespace dravel::fw::db
