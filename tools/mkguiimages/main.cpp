// mkguiimages: writes the GUI texture fixtures (PNG, WebP and AVIF pictures
// made with libpng, libwebp and libavif, damaged variants of them, and text
// files such as atlas descriptions, animated WebP files) from a text
// description.
//
// Usage: mkguiimages DESCRIPTION OUTPUT_DIR
//
// A description holds one command a line; '#' starts a comment (outside text
// blocks), blank lines are skipped. Colours are RRGGBBAA in hexadecimal,
// sizes WIDTHxHEIGHT. A picture starts transparent black.
//
//   image FILE WxH         starts a picture written to FILE (below OUTPUT_DIR)
//                          when the next block starts; the extension picks
//                          the format: .png, .webp or .avif
//   fill COLOUR            paints the whole picture
//   rect X Y W H COLOUR    paints a rectangle
//   grid CxR COLOUR...     paints C x R equal cells row by row, one colour
//                          each (the colours repeat when fewer are given)
//   padchips               paints the 55 pad chips of the 704x616 pad sheet,
//                          chip i in red 8+4i, green 200-3i, blue 40+2i
//   also FILE...           a name set: the picture is written under these
//                          names too, each in the format of its extension
//   lossy Q                WebP and AVIF: lossy at quality Q (1..100);
//                          lossless otherwise
//   depth D                AVIF: 8, 10 or 12 bits a sample (8 by default)
//   vp8x FLAGS             WebP: behind an extended header with these flags
//   claim WxH              damage: WebP gets an extended header whose canvas
//                          is WxH, AVIF's size boxes ("ispe") say WxH
//   truncate N             damage: only the first N bytes are written
//   frame MS               WebP: the picture painted so far becomes the next
//                          frame of an animation, shown for MS milliseconds;
//                          painting goes on over it for the next frame
//   loop N                 the animation's loop count (0, endless, by default)
//   noframes               the animation's headers only, without a frame
//   loopfile XML...        the rest of the line is written to FILE.loop
//   append TEXT...         the rest of the line is added after the file's
//                          bytes (a flipbook harness input: the animation,
//                          then its loop file)
//   text FILE              the lines up to a line "end" are written to FILE
//                          as they stand, "{N*c}" standing for N times c
//
// The fixture descriptions live beside this file; make_fixtures.sh runs them.
#include <exception>
#include <fstream>
#include <iostream>

#include "Description.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: mkguiimages DESCRIPTION OUTPUT_DIR\n";
        return 2;
    }
    std::ifstream description(argv[1]);
    if (!description) {
        std::cerr << "mkguiimages: cannot read " << argv[1] << "\n";
        return 1;
    }
    try {
        mkguiimages::runDescription(description, argv[2]);
    } catch (const std::exception& error) {
        std::cerr << "mkguiimages: " << argv[1] << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}
