/*
 * Interprets a description line by line and writes the files it asks for. At most one block is
 * open at a time, either an image being painted or a text being collected. Picture commands only
 * change the open image block; encoding, damage and writing wait until the next block starts or
 * the input ends. Each line must therefore reach the runner in order, and the finishing call must
 * follow the last one, or the final image would not be written. Errors raised while a line is
 * handled are rethrown with that line's number.
 */
#include "Description.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "AnimatedWebp.h"
#include "ImageFiles.h"
#include "Picture.h"

namespace mkguiimages {
namespace {

struct Size {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// One image block: the picture and what happens to its bytes.
struct ImageBlock {
    // The picture is encoded afresh for each name, because the extension decides the format and
    // the damage is applied to each result.
    std::vector<std::string> names;
    Picture picture;
    EncodeSettings settings;
    std::optional<std::uint8_t> extendedFlags;
    // If this is set without extendedFlags, the extended header of a still WebP gets flags 0.
    std::optional<Size> claimedSize;
    std::optional<std::size_t> truncateTo;
    // An animated WebP: the frames so far, its loop count, or only its
    // headers.
    std::vector<AnimationFrame> frames;
    int loopCount = 0;
    bool noFrames = false;
    // Written as "<name>.loop" beside each file, and appended to each file.
    std::optional<std::string> loopFile;
    std::string appended;
};

// Neither side may be zero, so a grid can divide by its cell counts and the "minus 1" canvas
// fields do not wrap. An empty word, left by a missing argument, is refused too.
Size parseSize(const std::string& text)
{
    Size size;
    char x = 0;
    std::istringstream in(text);
    if (!(in >> size.width >> x >> size.height) || x != 'x' || size.width == 0 || size.height == 0) {
        throw DescriptionError("a size is WIDTHxHEIGHT, got \"" + text + "\"");
    }
    return size;
}

Colour parseColour(const std::string& text)
{
    unsigned long value = 0;
    if (text.size() != 8 || std::sscanf(text.c_str(), "%8lx", &value) != 1) {
        throw DescriptionError("a colour is RRGGBBAA, got \"" + text + "\"");
    }
    // The first pair of digits ends up in the top byte: FF800040 gives red 255, green 128, blue 0
    // and alpha 64.
    return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
            static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

std::uint32_t parseNumber(std::istringstream& words, const char* what)
{
    // Read as a signed 64-bit number so that a minus sign is refused instead of wrapping to a
    // large value. The upper limit of 16777215 keeps sums such as X + W within 32 bits when a
    // rectangle is painted.
    long long value = -1;
    if (!(words >> value) || value < 0 || value > 0xFFFFFF) {
        throw DescriptionError(std::string("expected ") + what);
    }
    return static_cast<std::uint32_t>(value);
}

Bytes encodeAnimation(const ImageBlock& block)
{
    // "noframes" wins over frames already recorded; the canvas is then the size of the painted
    // picture.
    if (block.noFrames) {
        return frameLessAnimatedWebp(block.picture.width(), block.picture.height(), block.loopCount);
    }
    return encodeAnimatedWebp(block.frames, block.loopCount, block.settings);
}

// The rest of the line as it stands, from its first non-blank character.
std::string restOfLine(std::istringstream& words)
{
    // Stays empty when nothing follows the keyword, which is accepted: "loopfile" alone still
    // writes an empty .loop file.
    std::string rest;
    std::getline(words >> std::ws, rest);
    return rest;
}

// {N*c} stands for N times the character c.
std::string expandRepeats(const std::string& line)
{
    std::string out;
    for (std::size_t at = 0; at < line.size();) {
        unsigned count = 0;
        char c = 0;
        int used = 0;
        // "a{3*b}c" becomes "abbbc". The %n is reached only after the closing brace has matched,
        // so for "{3*b" `used` stays 0 and the brace is copied like any other character. A count
        // of 0 yields nothing.
        if (line[at] == '{' && std::sscanf(line.c_str() + at, "{%u*%c}%n", &count, &c, &used) == 2 && used > 0) {
            out.append(count, c);
            at += static_cast<std::size_t>(used);
        } else {
            out.push_back(line[at++]);
        }
    }
    return out;
}

// Holds the state between lines. image_ and textName_ are never set together: starting a text
// block first writes out the open image, and while a text block is open no command is interpreted.
class Runner {
public:
    explicit Runner(std::string outputDir) : outputDir_(std::move(outputDir)) {}

    void line(const std::string& text);
    void finish();

private:
    void command(const std::string& keyword, std::istringstream& words);
    void imageCommand(const std::string& keyword, std::istringstream& words);
    void writeImage();
    void writeFile(const std::string& name, const Bytes& bytes) const;
    ImageBlock& image();

    std::string outputDir_;
    std::optional<ImageBlock> image_;
    // Inside a text block: its file and the lines so far.
    std::optional<std::string> textName_;
    std::string text_;
};

void Runner::line(const std::string& text)
{
    if (textName_) {
        // Only a line that is exactly "end" closes the block; with a blank before or after it, it
        // is ordinary text. A '#' is kept here, as comments are cut only further down.
        if (text == "end") {
            writeFile(*textName_, Bytes(text_.begin(), text_.end()));
            textName_.reset();
        } else {
            text_ += expandRepeats(text) + "\n";
        }
        return;
    }
    // Without a '#', find gives npos and substr keeps the whole line. Because the cut comes before
    // parsing, the text of "append" and "loopfile" cannot contain a '#' either.
    std::istringstream words(text.substr(0, text.find('#')));
    std::string keyword;
    if (words >> keyword) {
        command(keyword, words);
        // A command takes the words it needs from the stream, so whatever remains is a surplus
        // argument.
        std::string extra;
        if (words >> extra) {
            throw DescriptionError("unexpected \"" + extra + "\"");
        }
    }
}

void Runner::command(const std::string& keyword, std::istringstream& words)
{
    if (keyword == "image") {
        // Must come before the new block is created, since emplace would discard the open picture
        // unwritten.
        writeImage();
        std::string name;
        std::string size;
        if (!(words >> name >> size)) {
            throw DescriptionError("image FILE WIDTHxHEIGHT");
        }
        const Size s = parseSize(size);
        image_.emplace(ImageBlock{{name}, Picture(s.width, s.height), {}, {}, {}, {}, {}, 0, false, {}, {}});
    } else if (keyword == "text") {
        writeImage();
        std::string name;
        if (!(words >> name)) {
            throw DescriptionError("text FILE");
        }
        textName_ = name;
        text_.clear();
    } else {
        imageCommand(keyword, words);
    }
}

void Runner::imageCommand(const std::string& keyword, std::istringstream& words)
{
    // Fetched before the keyword is looked at, so outside an image block even an unknown keyword
    // is reported as a missing block.
    ImageBlock& block = image();
    std::string word;
    if (keyword == "fill") {
        // The read is not checked: a missing colour leaves `word` empty, and parseColour refuses
        // it for its length.
        words >> word;
        block.picture.fillRect(0, 0, block.picture.width(), block.picture.height(), parseColour(word));
    } else if (keyword == "rect") {
        const std::uint32_t x = parseNumber(words, "X");
        const std::uint32_t y = parseNumber(words, "Y");
        const std::uint32_t w = parseNumber(words, "W");
        const std::uint32_t h = parseNumber(words, "H");
        words >> word;
        block.picture.fillRect(x, y, w, h, parseColour(word));
    } else if (keyword == "grid") {
        words >> word;
        const Size cells = parseSize(word);
        std::vector<Colour> colours;
        while (words >> word) {
            colours.push_back(parseColour(word));
        }
        if (colours.empty()) {
            throw DescriptionError("grid COLSxROWS COLOUR...");
        }
        // Whole-pixel cells: a 3x2 grid on 100x50 has cells of 33x25, and the last pixel column
        // keeps what it had. With two colours, cell 4 lies in column 1 of row 1, at 33,25, and
        // takes colour 4 % 2 = 0.
        const std::uint32_t w = block.picture.width() / cells.width;
        const std::uint32_t h = block.picture.height() / cells.height;
        for (std::uint32_t i = 0; i < cells.width * cells.height; ++i) {
            block.picture.fillRect((i % cells.width) * w, (i / cells.width) * h, w, h, colours[i % colours.size()]);
        }
    } else if (keyword == "padchips") {
        for (std::uint32_t i = 0; i < kPadChipCount; ++i) {
            const ChipRect r = padChipRect(i);
            block.picture.fillRect(r.x, r.y, r.w, r.h, padChipColour(i));
        }
    } else if (keyword == "depth") {
        block.settings.avifDepth = parseNumber(words, "8, 10 or 12");
    } else if (keyword == "lossy") {
        block.settings.quality = static_cast<int>(parseNumber(words, "a quality of 1 to 100"));
    } else if (keyword == "also") {
        while (words >> word) {
            block.names.push_back(word);
        }
    } else if (keyword == "vp8x") {
        block.extendedFlags = static_cast<std::uint8_t>(parseNumber(words, "the VP8X flags"));
    } else if (keyword == "claim") {
        words >> word;
        block.claimedSize = parseSize(word);
    } else if (keyword == "truncate") {
        block.truncateTo = parseNumber(words, "a byte count");
    } else if (keyword == "frame") {
        // Stores a copy of the picture, so later painting leaves this frame untouched.
        block.frames.push_back({block.picture, static_cast<int>(parseNumber(words, "a duration in ms"))});
    } else if (keyword == "loop") {
        block.loopCount = static_cast<int>(parseNumber(words, "a loop count"));
    } else if (keyword == "noframes") {
        block.noFrames = true;
    } else if (keyword == "loopfile") {
        block.loopFile = restOfLine(words);
    } else if (keyword == "append") {
        // Several "append" lines join up without a separator, whereas a second "loopfile" replaces
        // the first.
        block.appended += restOfLine(words);
    } else {
        throw DescriptionError("unknown command \"" + keyword + "\"");
    }
}

ImageBlock& Runner::image()
{
    if (!image_) {
        throw DescriptionError("a picture command outside an image block");
    }
    return *image_;
}

// Encodes and writes the open block once for each name, and does nothing if there is none. The
// steps run in a fixed order: encode, alter the size fields, truncate, append, write.
void Runner::writeImage()
{
    if (!image_) {
        return;
    }
    const ImageBlock& block = *image_;
    const bool animated = block.noFrames || !block.frames.empty();
    for (const std::string& name : block.names) {
        Bytes bytes = animated ? encodeAnimation(block) : encodeFor(name, block.picture, block.settings);
        const bool webp = name.size() > 5 && name.compare(name.size() - 5, 5, ".webp") == 0;
        // An animation's canvas is patched in place, which keeps its animation flag. A still
        // picture not named .webp has its AVIF size boxes changed. What remains is given a VP8X
        // header.
        if (animated && block.claimedSize) {
            claimWebpCanvas(bytes, block.claimedSize->width, block.claimedSize->height);
        } else if (block.claimedSize && !webp) {
            claimAvifSize(bytes, block.claimedSize->width, block.claimedSize->height);
        } else if (block.claimedSize || block.extendedFlags) {
            // Flags without a claim keep the painted size as the canvas.
            const Size canvas = block.claimedSize.value_or(Size{block.picture.width(), block.picture.height()});
            bytes = wrapWebpExtended(bytes, block.extendedFlags.value_or(0), canvas.width, canvas.height);
        }
        // Only ever shortens; resizing a smaller file would pad it with zeros. The appended text
        // comes afterwards and survives whole: 1000 bytes cut to 100 with 20 appended make 120.
        if (block.truncateTo && *block.truncateTo < bytes.size()) {
            bytes.resize(*block.truncateTo);
        }
        bytes.insert(bytes.end(), block.appended.begin(), block.appended.end());
        writeFile(name, bytes);
        if (block.loopFile) {
            writeFile(name + ".loop", Bytes(block.loopFile->begin(), block.loopFile->end()));
        }
    }
    // Closes the block, so that a later call does not write it again.
    image_.reset();
}

void Runner::writeFile(const std::string& name, const Bytes& bytes) const
{
    const std::filesystem::path path = std::filesystem::path(outputDir_) / name;
    // The name may contain folders of its own, which are created along with the output folder.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state, so this one test covers both opening and
    // writing.
    if (!out) {
        throw WriteError("cannot write " + path.string());
    }
}

void Runner::finish()
{
    if (textName_) {
        throw DescriptionError("text block without \"end\"");
    }
    // No further block follows to trigger the writing of the last image.
    writeImage();
}

} // namespace

void runDescription(std::istream& description, const std::string& outputDir)
{
    Runner runner(outputDir);
    std::string text;
    for (int number = 1; std::getline(description, text); ++number) {
        try {
            runner.line(text);
        } catch (const std::exception& error) {
            // Also catches a WriteError. An image that fails to encode is reported at the line
            // that starts the next block, as that is when it is written.
            throw DescriptionError("line " + std::to_string(number) + ": " + error.what());
        }
    }
    // Runs outside the try block, so errors from the last image or an unclosed text carry no line
    // number.
    runner.finish();
}

} // namespace mkguiimages
