#pragma once
// Hands the engine's file API to the media library, so that every sound and
// movie file it opens is found the way the engine finds files: in the
// mounted packs first, then on disk.
namespace dravel::fw::media {

// Fills every slot of the sound manager's file-callback table. The root frame
// calls it once at construction, before any sound is loaded.
void installSoundFileCallbacks();

} // namespace dravel::fw::media
