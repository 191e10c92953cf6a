#pragma once
// The shrine minigame's mode flag, as far as the story tags read it: while
// it is set, "say" first prepares the picture of the speaker it names.
//
// Stand-in: the shrine tags ("initjinja" sets it, "releasejinja" and
// `Kag::initialize` clear it) plug in here; until then it stays off unless a
// test sets it. Main thread only.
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
