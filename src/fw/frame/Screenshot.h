#pragma once
// The screenshot a debug key asks for: at the end of the frame the back
// buffer is read at the screen size, made opaque and written with its top row
// first, as a PNG when the file name contains ".png" (case counts), else as
// the raw RGBA bytes. Once per request. Main thread.
#include <string>
#include <string_view>

namespace dravel::fw::frame {

class Screenshot {
public:
    // A name the screenshot folder can hold: not empty, at most 255 bytes,
    // no '/', '\\' or NUL, not "." or "..".
    static bool isBareFileName(std::string_view name);
    // Whether the file is written as a PNG.
    static bool isPngName(std::string_view name);

    // Asks for a screenshot into `folder`/`fileName`; false (logged) when
    // the name is not a bare file name.
    bool request(std::string_view folder, std::string_view fileName);
    bool isRequested() const { return !fileName_.empty(); }
    // Writes the requested picture into the folder (made when missing, a
    // symbolic link refused) and clears the request. True when a file was
    // written.
    bool writeRequested(int width, int height);

private:
    std::string folder_;
    std::string fileName_;
};

} // namespace dravel::fw::frame
