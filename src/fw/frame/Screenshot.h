#pragma once
// Screenshots of the back buffer, taken at the end of a frame and written as
// uncompressed 32-bit TGA files.
//
// Stand-in: the effects work plugs the real screenshot in here (its flash
// and the effect manager's capture requests). Until then a request names a
// file, the end of the frame reads the back buffer and writes it, and
// nothing flashes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dravel::fw::frame {

class Screenshot {
public:
    // A name the screenshot folder can hold: not empty, at most 255 bytes,
    // no '/', '\\' or NUL, not "." or "..".
    static bool isBareFileName(std::string_view name);
    // The file bytes of a TGA image of `rgba` rows bottom-up, as GL reads them.
    static std::vector<std::uint8_t> encodeTga(int width, int height, const std::vector<std::uint8_t>& rgba);

    // Asks for a screenshot into `folder`/`fileName`; false (logged) when
    // the name is not a bare file name.
    bool request(std::string_view folder, std::string_view fileName);
    bool isRequested() const { return requested_; }
    // Reads the frame drawn so far (the back buffer in the window) when a
    // screenshot was requested.
    void capture(int width, int height);
    // Writes a captured picture into the folder (made when missing, a
    // symbolic link refused) and clears the request. True when a file was
    // written.
    bool writeRequested();

private:
    bool requested_ = false;
    std::string folder_;
    std::string fileName_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

} // namespace dravel::fw::frame
