// Arbitrary bytes as the key:value file of the waiting mark, the tap marks
// and the drawn cursor, then 120 frames of shows, hides, touches and screen
// sizes picked by the same bytes. Aborts when a mark leaves its states, its
// record limit or its cell range. No GL context: the marks have no textures.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "dravel/fw/frame/DrawCursor.h"
#include "fw/frame/TapActionMark.h"
#include "fw/frame/WaitingMark.h"

namespace {

constexpr int kFrames = 120;

bool validState(std::int32_t state)
{
    return state >= dravel::fw::frame::kMarkHidden && state <= dravel::fw::frame::kMarkFadingOut;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace fs = std::filesystem;
    using namespace dravel::fw::frame;
    char pattern[] = "/tmp/screen_marks_fuzz.XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::abort();
    }
    const fs::path root = pattern;
    fs::create_directories(root / "root" / "system");
    for (const char* name : {"waiting.config", "tapaction.config", "cursor.config"}) {
        std::ofstream out(root / "root" / "system" / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    {
        standby::WaitingMark waiting(root.string(), "root/system/waiting.config", 1280, 720);
        TapActionMark taps(root.string(), 1280, 720, 300);
        DrawCursor cursor(root.string(), DrawCursor::kConfigName, 1280, 720);
        cursor.applyDefaults();
        for (int frame = 0; frame < kFrames; ++frame) {
            const std::uint8_t pick = size == 0 ? 0 : data[static_cast<std::size_t>(frame) % size];
            if ((pick & 3) == 1) {
                waiting.show();
                cursor.show((pick & 4) != 0);
            } else if ((pick & 3) == 2) {
                waiting.hide();
                cursor.hide((pick & 4) != 0);
            }
            if ((pick & 8) != 0) {
                const int xs[] = {pick, pick * 3, 7};
                const int ys[] = {pick * 2, 5, 9};
                taps.spawn(xs, ys, pick % 4, (pick & 16) != 0);
            }
            if (pick == 0xff) {
                waiting.onResolutionUpdated(0, 0);
                taps.onResolutionUpdated(1, 0);
            }
            (pick & 32) != 0 ? cursor.setWaitMode() : cursor.setNormalMode();
            const float dt = static_cast<float>(pick % 9) * 0.02f;
            waiting.update(dt);
            taps.update(dt);
            cursor.update(dt);
            if (!validState(waiting.state()) || !validState(DrawCursor::fadeState()) ||
                taps.records().size() > TapActionMark::kMaxRecords + 1) {
                std::abort();
            }
            for (const auto& record : taps.records()) {
                const std::int32_t cells = record.layer->patternCount;
                if (record.currentPattern < 0 || (cells > 0 && record.currentPattern >= cells)) {
                    std::abort();
                }
            }
        }
        // The fade is the program's: the next input starts hidden.
        cursor.hide(true);
        for (int i = 0; i < 3; ++i) {
            cursor.update(1.0e6f);
        }
    }
    fs::remove_all(root);
    return 0;
}
