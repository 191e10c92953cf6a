#pragma once
// The shrine minigame's mode flag, as far as the story tags read it: while
// it is set, "say" first prepares the picture of the speaker it names.
// "initjinja" sets it and "releasejinja" clears it. Main thread only.
namespace mirel::app::krkrz {

inline bool& shrineModeFlag()
{
    static bool on = false;
    return on;
}

inline bool shrineMode()
{
    return shrineModeFlag();
}

inline void setShrineMode(bool on)
{
    shrineModeFlag() = on;
}

} // namespace mirel::app::krkrz
