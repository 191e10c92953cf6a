#pragma once
// The block of every resident table pack, built in member order and
// destroyed in reverse. The comment after each member is its file name
// below "<data path>/root/data/epk/" and its loader bit.
#include "dravel/epk/autogen/BGM_DATA.h"
#include "dravel/epk/autogen/BGM_FLAG.h"
#include "dravel/epk/autogen/CORRECT_DATA.h"
#include "dravel/epk/autogen/LIBRARY_DATA.h"
#include "dravel/epk/autogen/PATRON_DATA.h"
#include "dravel/epk/autogen/PICTURE_DATA.h"
#include "dravel/epk/autogen/PICTURE_FLAG.h"
#include "dravel/epk/autogen/SCRIPT_TEXT.h"
#include "dravel/epk/autogen/SE_DATA.h"
#include "dravel/epk/autogen/SE_FLAG.h"
#include "dravel/epk/autogen/TALVEK_DATA.h"
#include "dravel/epk/autogen/TIMELINE_DATA.h"
#include "dravel/epk/autogen/UICONST.h"
#include "dravel/epk/autogen/UISTRING.h"
#include "dravel/epk/autogen/WEAPON_DATA.h"
#include "dravel/fw/db/DatabasePack.h"
#include "orlet/OlMemory.h"

namespace mirel::app::gamedata {

namespace autogen = dravel::epk::autogen;

using ScriptTextPack =
    dravel::fw::db::DatabasePack<autogen::ScriptText, autogen::SCRIPT_TEXT_s, autogen::SCRIPT_TEXT_r>;
using PictureDataPack =
    dravel::fw::db::DatabasePack<autogen::EpkPictureData, autogen::PICTURE_DATA_s, autogen::PICTURE_DATA_r>;
using PictureFlagPack =
    dravel::fw::db::DatabasePack<autogen::EpkPictureFlag, autogen::PICTURE_FLAG_s, autogen::PICTURE_FLAG_r>;
using TalvekDataPack =
    dravel::fw::db::DatabasePack<autogen::EpkTalvekData, autogen::TALVEK_DATA_s, autogen::TALVEK_DATA_r>;
using LibraryDataPack =
    dravel::fw::db::DatabasePack<autogen::EpkLibraryData, autogen::LIBRARY_DATA_s, autogen::LIBRARY_DATA_r>;
using PatronDataPack =
    dravel::fw::db::DatabasePack<autogen::EpkPatronData, autogen::PATRON_DATA_s, autogen::PATRON_DATA_r>;
using WeaponDataPack =
    dravel::fw::db::DatabasePack<autogen::EpkWeaponData, autogen::WEAPON_DATA_s, autogen::WEAPON_DATA_r>;
using BgmDataPack = dravel::fw::db::DatabasePack<autogen::EpkBgmData, autogen::BGM_DATA_s, autogen::BGM_DATA_r>;
using BgmFlagPack = dravel::fw::db::DatabasePack<autogen::EpkBgmFlag, autogen::BGM_FLAG_s, autogen::BGM_FLAG_r>;
using SeDataPack = dravel::fw::db::DatabasePack<autogen::EpkSeData, autogen::SE_DATA_s, autogen::SE_DATA_r>;
using SeFlagPack = dravel::fw::db::DatabasePack<autogen::EpkSeFlag, autogen::SE_FLAG_s, autogen::SE_FLAG_r>;
using UiconstPack = dravel::fw::db::DatabasePack<autogen::EpkUiconst, autogen::UICONST_s, autogen::UICONST_r>;
using UistringPack = dravel::fw::db::DatabasePack<autogen::EpkUistring, autogen::UISTRING_s, autogen::UISTRING_r>;
using TimelineDataPack =
    dravel::fw::db::DatabasePack<autogen::EpkTimelineData, autogen::TIMELINE_DATA_s, autogen::TIMELINE_DATA_r>;
using CorrectDataPack =
    dravel::fw::db::DatabasePack<autogen::EpkCorrectData, autogen::CORRECT_DATA_s, autogen::CORRECT_DATA_r>;

// One allocation for all eighteen packs, made once by ResidentEpk.
struct alignas(16) ResidentEpkPacks : orlet::OlMemoryObjectAttr<orlet::noncopyable> {
    ScriptTextPack staticText;     // "statictext", bit 0
    ScriptTextPack scenarioText1;  // per scenario, loaded on request
    ScriptTextPack scenarioText2;  // per scenario, loaded on request
    PictureDataPack pictureData;   // "picture_data", bit 1
    PictureFlagPack pictureFlag;   // "picture_flag", bit 2
    TalvekDataPack talvekData;     // "talvek_data", bit 3
    LibraryDataPack libraryData;   // "library_data", bit 4
    PatronDataPack patronData;     // "patron_data", bit 5
    WeaponDataPack weaponData;     // "weapon_data", bit 6
    BgmDataPack bgmData;           // "bgm_data", bit 7
    BgmFlagPack bgmFlag;           // "bgm_flag", bit 8
    SeDataPack seData;             // "se_data", bit 9
    SeFlagPack seFlag;             // "se_flag", bit 10
    UiconstPack uiconst;           // "uiconst", bit 11
    UistringPack uistring;         // "uistring", bit 12
    TimelineDataPack timelineData; // "timeline_data", bit 13
    ScriptTextPack timelineText;   // "timeline_text", bit 14
    CorrectDataPack correctData;   // "correct_data", bit 15
};

} // namespace mirel::app::gamedata
