#pragma once
// The common road from game code to the resident tables: one row by label or
// by number, the first one in file order, or null when no row matches, when
// the table is empty (missing file or load error) or when no ResidentEpk
// exists. Labels compare byte for byte. A look-up never logs, waits or loads;
// a table is read only after the batch that loads it has finished.
//
// The row keeps its table alive while it is held, so a reload by the pack
// monitor cannot pull it away from a caller.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dravel/epk/autogen/BGM_FLAG.h"
#include "dravel/epk/autogen/PATRON_DATA.h"
#include "dravel/epk/autogen/PICTURE_DATA.h"
#include "dravel/epk/autogen/PICTURE_FLAG.h"
#include "dravel/epk/autogen/SE_FLAG.h"
#include "dravel/epk/autogen/TALVEK_DATA.h"
#include "dravel/epk/autogen/TIMELINE_DATA.h"
#include "dravel/epk/autogen/UICONST.h"
#include "dravel/epk/autogen/UISTRING.h"

namespace mirel::app::gamedata::GameDataUtil {

template <class Row>
using RowRef = std::shared_ptr<const Row>;

RowRef<dravel::epk::autogen::PICTURE_DATA> findPictureData(std::int32_t number);
RowRef<dravel::epk::autogen::PICTURE_FLAG> findPictureFlag(const char* label);
// The picture flag of a picture name lower-cased byte by byte: the flag
// table's labels are lower case, the names scripts and layers use may not be.
RowRef<dravel::epk::autogen::PICTURE_FLAG> findPictureFlagLower(const char* name);
// Companion rows are numbered from 1: the companion state passes its entry
// index plus 1.
RowRef<dravel::epk::autogen::TALVEK_DATA> findTalvekData(std::int32_t number);
RowRef<dravel::epk::autogen::PATRON_DATA> findPatronData(std::int32_t number);
RowRef<dravel::epk::autogen::BGM_FLAG> findBgmFlag(const char* label);
RowRef<dravel::epk::autogen::SE_FLAG> findSeFlag(const char* label);
RowRef<dravel::epk::autogen::UICONST> findUiconst(const char* label);
// A settings switch of the UI constants: on unless the row exists and holds 0.
bool uiconstSwitchOn(const char* label);
RowRef<dravel::epk::autogen::UISTRING> findUistring(const char* label);
RowRef<dravel::epk::autogen::TIMELINE_DATA> findTimelineData(const char* label);
// The five scenes whose plaques the shrine's plaque menu may unlock, in
// their order.
std::vector<std::string> getJinjaSceneLabels();

} // namespace mirel::app::gamedata::GameDataUtil
