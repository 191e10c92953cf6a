#pragma once
// Hands the engine's file API to the media library, so that every sound and
// movie file it opens is found the way the engine finds files: in the
// mounted packs first, then on disk.
namespace dravel::fw::media {

// Fills every slot of the sound manager's file-callback table; the media
// bridge calls it as soon as it has made the sound manager, before any sound
// is loaded. Nothing without a sound manager.
void installSoundFileCallbacks();

} // namespace dravel::fw::media
