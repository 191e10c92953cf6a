#pragma once
// The patch downloader's face towards the input dispatch: the patch screen
// waits for a touch, and its slide show (an engine system menu) notices taps.
//
// Stand-in: the real patch downloader plugs in here. Until it exists it only
// holds the flags the dispatch reads and sets, and has no download to step
// or to stop.
namespace dravel::fw::frame::patch {

struct PatchDownloader {
    // The download step machine, stepped every frame while the game runs,
    // and its end when the game ends; the stand-in never starts a download.
    void update(float /*dt*/) {}
    void stop() {}

    bool waitsForTouch = false;
    bool touched = false;
    bool slideShowOpen = false;
    // The slide show's system menu; 0 while it has none.
    int slideShowMenuId = 0;
};

} // namespace dravel::fw::frame::patch
