#pragma once
// dvtool kag run --trace-saves: the reader's autosave settings at their
// defaults (every moment on), a save manager over a save database in a
// temporary folder, then after each frame one line per save the Kag module
// handed to the manager, "save exslot K FILE" (extra slot kind K) or "save
// slot N FILE", FILE the script position's file; and "resume FILE line L"
// when the end of a called file resumed its caller, L the line of the span
// the caller goes on at. Each frame waits until the manager is idle, so
// the next save is never refused as busy.
#include <cstddef>
#include <string>

namespace dvtool {

class SaveTrace {
public:
    SaveTrace() = default;
    SaveTrace(const SaveTrace&) = delete;
    SaveTrace& operator=(const SaveTrace&) = delete;
    ~SaveTrace();

    // Once the game-data roots are installed, before the play; false when
    // the save database could not be made.
    bool start();
    // After each update.
    void afterFrame();

private:
    std::string folder_;
    std::size_t saves_ = 0;
    std::size_t returnPoints_ = 0;
};

} // namespace dvtool
