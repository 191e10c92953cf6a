// The window geometry file and the scale factors.
#include "fw/platform/glfw/Window.h"

#include "dravel/fw/time/SteadyClock.h"

#include "dravel/fw/util/EnginePaths.h"
#include "dravel/fw/util/LogOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

namespace dravel::fw::platform {
namespace {

// Must equal the number of pointers listed in geometryFields. A shorter list there would compile,
// but leave null pointers that parseWindowGeometry writes through.
constexpr int kGeometryValueCount = 10;

// The order here is the file's layout, for reading and writing alike, so moving an entry makes
// existing files load into the wrong fields. The pointers refer into s and last only as long as it
// does.
std::array<int*, kGeometryValueCount> geometryFields(WindowState& s)
{
    return {&s.windowWidth, &s.windowHeight, &s.windowX, &s.windowY,  &s.titleBarVisible,
            &s.fullscreen,  &s.preX,         &s.preY,    &s.preWidth, &s.preHeight};
}

void logGeometry(const char* verb, const WindowState& s)
{
    debugPrint("%s window size %d %d pos %d %d titlebar visibility %d fullscreen %d pre %d %d %d %d", verb,
               s.windowWidth, s.windowHeight, s.windowX, s.windowY, s.titleBarVisible, s.fullscreen, s.preX, s.preY,
               s.preWidth, s.preHeight);
}

} // namespace

WindowState& windowState()
{
    static WindowState state;
    return state;
}

std::string getWindowGeometryPath()
{
    return util::EnginePaths::dataDirectory() + "/.win.bin";
}

// Values are gathered in a local array first, so rejected text leaves the state untouched. Missing
// trailing values stay 0: "800 600" gives that size and eight zeros.
bool parseWindowGeometry(const std::string& text, WindowState& state)
{
    std::istringstream in(text);
    std::array<int, kGeometryValueCount> values{};
    // Taking a whole word before converting it keeps a bad one from shifting its successors: "800
    // 600 x 40" sets windowX to 0 and windowY to 40.
    for (int& value : values) {
        std::string word;
        if (!(in >> word)) {
            break;
        }
        // A value that does not parse counts as 0.
        std::istringstream number(word);
        if (!(number >> value)) {
            value = 0;
        }
    }
    if (values[0] <= 0 || values[1] <= 0) {
        return false;
    }
    auto fields = geometryFields(state);
    for (int i = 0; i < kGeometryValueCount; ++i) {
        *fields[i] = values[i];
    }
    return true;
}

std::string formatWindowGeometry(const WindowState& state)
{
    // geometryFields hands out mutable pointers, so the const state is copied rather than cast.
    WindowState copy = state;
    std::string text;
    for (int* field : geometryFields(copy)) {
        text += std::to_string(*field);
        text += '\n';
    }
    return text;
}

bool loadWindowGeometry()
{
    std::ifstream file(getWindowGeometryPath(), std::ios::binary);
    if (!file) {
        return false;
    }
    // The return value tells that the file could be opened, not that its content was accepted;
    // geometryLoaded is set even when the parser turns the text down.
    WindowState& state = windowState();
    state.geometryLoaded = true;
    std::ostringstream content;
    content << file.rdbuf();
    if (parseWindowGeometry(content.str(), state)) {
        logGeometry("load", state);
    }
    return true;
}

void saveWindowGeometry()
{
    WindowState& state = windowState();
    // A size that parseWindowGeometry would reject is not written, and an existing file then stays
    // as it was, because O_TRUNC is not reached.
    if (state.windowWidth > 0 && state.windowHeight > 0) {
        // A private file (0600) like everything else in the data directory.
        const int fd = ::open(getWindowGeometryPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0) {
            const std::string text = formatWindowGeometry(state);
            if (::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size())) {
                logGeometry("save", state);
            }
            ::close(fd);
        }
    }
    state.geometryDirty = false;
}

int64_t markWindowGeometryDirty()
{
    WindowState& state = windowState();
    state.geometryDirty = true;
    state.lastGeometryChange = time::steadyNowNs();
    return state.lastGeometryChange;
}

void updateScaleFactors()
{
    WindowState& s = windowState();
    // Framebuffer pixels per window unit: a 2560 wide framebuffer in a 1280 wide window gives 2.0.
    // Without a positive window size the division is avoided and the scale is 1.
    if (s.windowWidth > 0 && s.windowHeight > 0) {
        s.scaleX = static_cast<float>(s.framebufferWidth) / static_cast<float>(s.windowWidth);
        s.scaleY = static_cast<float>(s.framebufferHeight) / static_cast<float>(s.windowHeight);
    } else {
        s.scaleX = 1.0f;
        s.scaleY = 1.0f;
    }
}

} // namespace dravel::fw::platform
