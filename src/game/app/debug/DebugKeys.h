#pragma once
// The developer keys that frames, menus and tools read at the moment they
// need them. Each is looked up in the application section at every call and
// never cached, so a reloaded configuration applies at the next read. A key
// written with an empty value counts as absent and gives the default.
#include <cstdint>
#include <optional>
#include <string>

namespace mirel::app::debug {

// Boot check and scene flow.
bool storyDebug();
bool debugStoryContinue();
// Empty without the key.
std::string debugMenuStart();
bool debugReadKs();
// -1 without the key.
std::int32_t debugEnding();

// Story and shrine minigame initialisation.
bool enableDebugFlag();
// The heroines' affinity flags applied with enableDebugFlag; 0 without a key.
std::int32_t debugFlagKestle();
std::int32_t debugFlagYunn();
std::int32_t debugFlagPelora();
bool dynamicChangeFontRenderResolution();
bool showAllLineDebug();
// On without the key.
bool textFadeinDebug();
bool textAlFadeinDebug();
// Applied only when present: empty without the key.
std::optional<bool> dispKsName();

// Menus and galleries.
bool debugOpenConfigCharacterVoice();
bool debugOpenFlowchart();
bool debugOpenGalleryTalvek();
bool debugOpenGalleryWeapon();
bool debugOpenGalleryPicture();
bool debugOpenGalleryMusic();
bool debugOpenGalleryMovie();
bool debugOpenGalleryEndinglist();
bool debugOpenGalleryBrummelstamp();
bool debugOpenGalleryLibrary();
bool debugTestDeleteSavedata();

// "sound_play_log": its readers differ in the default (off for scene
// objects, on for the sounds of the Flash-style runtime).
bool soundPlayLog(bool fallback);

} // namespace mirel::app::debug
