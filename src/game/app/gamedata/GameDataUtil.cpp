// Each look-up is the label or number index of one resident pack.
#include "game/app/gamedata/GameDataUtil.h"

#include "dravel/fw/util/StringUtil.h"
#include "game/app/gamedata/ResidentEpk.h"

namespace mirel::app::gamedata::GameDataUtil {

namespace {

// Row is named by the caller and Pack follows from the member pointer, which selects the table.
// The instance is fetched anew on each call, so look-ups made before it exists give null and later
// ones can succeed. A null label is stopped here, which lets the label finders pass theirs on
// untested.
template <class Row, class Pack>
RowRef<Row> byLabel(Pack ResidentEpkPacks::*pack, const char* label)
{
    const ResidentEpk* resident = ResidentEpk::instance();
    if (resident == nullptr || label == nullptr) {
        return nullptr;
    }
    return (resident->packs().*pack).findByLabel(label);
}

// Same path as byLabel(), but a number has no null form to stop; one without a row is left to the
// table's own index.
template <class Row, class Pack>
RowRef<Row> byNumber(Pack ResidentEpkPacks::*pack, std::int32_t number)
{
    const ResidentEpk* resident = ResidentEpk::instance();
    if (resident == nullptr) {
        return nullptr;
    }
    return (resident->packs().*pack).findByNumber(number);
}

} // namespace

namespace autogen = dravel::epk::autogen;

RowRef<autogen::PICTURE_DATA> findPictureData(std::int32_t number)
{
    return byNumber<autogen::PICTURE_DATA>(&ResidentEpkPacks::pictureData, number);
}

RowRef<autogen::PICTURE_FLAG> findPictureFlag(const char* label)
{
    return byLabel<autogen::PICTURE_FLAG>(&ResidentEpkPacks::pictureFlag, label);
}

RowRef<autogen::PICTURE_FLAG> findPictureFlagLower(const char* name)
{
    // The test in byLabel() would come too late, because the name is lower-cased first.
    if (name == nullptr) {
        return nullptr;
    }
    // The lower-cased temporary lives until the end of this statement, so its c_str() stays valid
    // for the whole look-up.
    return findPictureFlag(dravel::fw::StringUtil::toLower(name).c_str());
}

RowRef<autogen::TALVEK_DATA> findTalvekData(std::int32_t number)
{
    return byNumber<autogen::TALVEK_DATA>(&ResidentEpkPacks::talvekData, number);
}

RowRef<autogen::PATRON_DATA> findPatronData(std::int32_t number)
{
    return byNumber<autogen::PATRON_DATA>(&ResidentEpkPacks::patronData, number);
}

RowRef<autogen::BGM_FLAG> findBgmFlag(const char* label)
{
    return byLabel<autogen::BGM_FLAG>(&ResidentEpkPacks::bgmFlag, label);
}

RowRef<autogen::SE_FLAG> findSeFlag(const char* label)
{
    return byLabel<autogen::SE_FLAG>(&ResidentEpkPacks::seFlag, label);
}

RowRef<autogen::UICONST> findUiconst(const char* label)
{
    return byLabel<autogen::UICONST>(&ResidentEpkPacks::uiconst, label);
}

bool uiconstSwitchOn(const char* label)
{
    const auto row = findUiconst(label);
    // A missing row counts as on, so an unloaded table or a mistyped label switches the feature
    // on. With a row, 0 is off and both 1 and -1 are on.
    return row == nullptr || row->int_value() != 0;
}

RowRef<autogen::UISTRING> findUistring(const char* label)
{
    return byLabel<autogen::UISTRING>(&ResidentEpkPacks::uistring, label);
}

RowRef<autogen::TIMELINE_DATA> findTimelineData(const char* label)
{
    return byLabel<autogen::TIMELINE_DATA>(&ResidentEpkPacks::timelineData, label);
}

std::vector<std::string> getJinjaSceneLabels()
{
    return {"arcA2-26", "arcB-d4-26", "houseX-nightstart-15", "houseX-nightmap-15", "arcD-04"};
}

} // namespace mirel::app::gamedata::GameDataUtil
