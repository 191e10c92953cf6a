/*
 * Maps typed functions to keys of the application configuration, each naming its own key and its
 * own answer for a missing one. Most are switches that are off by default, while the two text
 * fade-in switches are on. The functions share no state, so two calls can differ when the
 * configuration changes between them.
 */
#include "game/app/debug/DebugKeys.h"

#include "dravel/fw/config/DravelConfig.h"

namespace mirel::app::debug {
namespace {

namespace DravelConfig = dravel::fw::util::DravelConfig;

} // namespace

bool storyDebug()
{
    return DravelConfig::getAppBool("story_debug", false);
}

bool debugStoryContinue()
{
    return DravelConfig::getAppBool("debug_story_continue", false);
}

std::string debugMenuStart()
{
    const char* value = DravelConfig::getAppRawValue("debug_menu_start");
    // Building a std::string from a null pointer is undefined, so a missing key is turned into an
    // empty string. The result is a copy and does not depend on the configuration's own storage.
    return value != nullptr ? std::string(value) : std::string();
}

bool debugReadKs()
{
    return DravelConfig::getAppBool("debug_read_ks", false);
}

std::int32_t debugEnding()
{
    // The default lies below zero so that a key set to 0 can be told from a missing one.
    return DravelConfig::getAppInt("debug_ending", -1);
}

bool enableDebugFlag()
{
    return DravelConfig::getAppBool("enable_debug_flag", false);
}

std::int32_t debugFlagKestle()
{
    // Here a missing key and a key set to 0 read the same, as they do for the two flags that
    // follow.
    return DravelConfig::getAppInt("debug_flag_kestle", 0);
}

std::int32_t debugFlagYunn()
{
    return DravelConfig::getAppInt("debug_flag_yunn", 0);
}

std::int32_t debugFlagPelora()
{
    return DravelConfig::getAppInt("debug_flag_pelora", 0);
}

bool dynamicChangeFontRenderResolution()
{
    // The key has no underscore between its first two words and must be written that way in the
    // configuration.
    return DravelConfig::getAppBool("dynamicchange_fontrenderresolution", false);
}

bool showAllLineDebug()
{
    return DravelConfig::getAppBool("show_all_line_debug", false);
}

bool textFadeinDebug()
{
    // The fallback is true, so this has to be switched off explicitly in the configuration.
    return DravelConfig::getAppBool("text_fadein_debug", true);
}

bool textAlFadeinDebug()
{
    return DravelConfig::getAppBool("text_al_fadein_debug", true);
}

std::optional<bool> dispKsName()
{
    constexpr const char* kKey = "disp_ks_name";
    // Presence is tested first because getAppBool alone would answer false both for a missing key
    // and for one switched off. Callers get three cases: nothing, false or true.
    if (!DravelConfig::hasAppValue(kKey)) {
        return std::nullopt;
    }
    return DravelConfig::getAppBool(kKey, false);
}

bool debugOpenConfigCharacterVoice()
{
    return DravelConfig::getAppBool("debug_open_config_character_voice", false);
}

bool debugOpenFlowchart()
{
    return DravelConfig::getAppBool("debug_open_flowchart", false);
}

bool debugOpenGalleryTalvek()
{
    return DravelConfig::getAppBool("debug_open_gallery_talvek", false);
}

bool debugOpenGalleryWeapon()
{
    return DravelConfig::getAppBool("debug_open_gallery_weapon", false);
}

bool debugOpenGalleryPicture()
{
    return DravelConfig::getAppBool("debug_open_gallery_picture", false);
}

bool debugOpenGalleryMusic()
{
    return DravelConfig::getAppBool("debug_open_gallery_music", false);
}

bool debugOpenGalleryMovie()
{
    return DravelConfig::getAppBool("debug_open_gallery_movie", false);
}

bool debugOpenGalleryEndinglist()
{
    return DravelConfig::getAppBool("debug_open_gallery_endinglist", false);
}

bool debugOpenGalleryBrummelstamp()
{
    return DravelConfig::getAppBool("debug_open_gallery_brummelstamp", false);
}

bool debugOpenGalleryLibrary()
{
    return DravelConfig::getAppBool("debug_open_gallery_library", false);
}

bool debugTestDeleteSavedata()
{
    return DravelConfig::getAppBool("debug_test_delete_savedata", false);
}

bool soundPlayLog(bool fallback)
{
    // The caller's fallback counts only without the key; once written, one value applies to all
    // readers alike.
    return DravelConfig::getAppBool("sound_play_log", fallback);
}

} // namespace mirel::app::debug
