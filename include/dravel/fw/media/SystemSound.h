#pragma once
// The engine's system sound effects (cursor, decide, cancel …).
//
// Stand-in: the system sub-frames work plugs the real sounds in here. Until
// then load only records that the root frame asked for them.
namespace dravel::fw::media {

class SystemSound {
public:
    static void load();
    static bool isLoaded();
    static void unload();
};

} // namespace dravel::fw::media
