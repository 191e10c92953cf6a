// dvtool fl bytes: a script of operations on one runtime byte array, run in
// order from an empty one. Writes take their value after a colon, reads and
// queries print one line each; a text the array throws ends the script.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "ByteHex.h"
#include "Command.h"
#include "NumberArgs.h"
#include "dravel/flcore/FLByteArray_impl.h"
#include "dravel/flcore/fl_shared_ptr.h"

namespace dvtool {
namespace {

using dravel::fl::FLString;
using dravel::fl::flash::utils::FLByteArray_impl;

// Runs each argument as one operation on a single shared byte array. An argument with a colon goes
// to the writing function with its value, and one without goes to the reading function. Both
// return false for what they don't recognise, which ends the run with a usage error. Results are
// printed as they arise, so the lines of earlier operations stay when a later one fails.
int runFlBytes(const Arguments& args);

const Command kFlBytes{
    "fl bytes", "OPERATION...",
    "runs byte-array operations in order: writeByte|writeShort|writeInt|writeUnsignedInt|writeBoolean|writeFloat|"
    "writeDouble|writeUTF|hexin|pos|length:VALUE change it; read*, readUTFBytes:N, pos, length, available, hex and "
    "text print a line",
    runFlBytes};
const RegisterCommand registerFlBytes(kFlBytes);

// Covers the bytes from the start of the buffer up to the array's length, wherever the read
// position stands, and does not move that position.
std::string hexOf(const FLByteArray_impl& array)
{
    return dravel::test::byteHex(array.streamBuff().data(), array.length());
}

// Appends one byte for each pair of digits, so "0aff" adds 0x0a and 0xff. An odd number of
// characters is refused, while an empty text succeeds and adds nothing. On failure the pairs
// already converted stay in bytes.
bool parseHexBytes(const std::string& text, std::string& bytes)
{
    if (text.size() % 2 != 0) return false;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        char* end = nullptr;
        const std::string pair = text.substr(i, 2);
        const long value = std::strtol(pair.c_str(), &end, 16);
        // strtol would take a sign or a leading space as part of a number, so "+1" has to be
        // refused by hand. "0x" fails because the parse stops at the x.
        if (*end != '\0' || pair.find_first_of("+- ") != std::string::npos) return false;
        bytes.push_back(static_cast<char>(value));
    }
    return true;
}

// The empty text needs its own test: strtod then stops at the terminator, just as it does after a
// complete number.
bool parseDouble(const std::string& text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0';
}

// One operation with a value; false when the value does not parse.
bool runWrite(FLByteArray_impl& array, const std::string& name, const std::string& value)
{
    std::int32_t number = 0;
    double real = 0;
    std::string bytes;
    const bool isInt = parseInt32(value, INT32_MIN, INT32_MAX, number);
    // Allows negative numbers as well as the full unsigned range. A value above INT32_MAX is held
    // in the signed variable by its bit pattern, and the casts below turn it back: 4294967295 is
    // stored as -1 and passed on as 4294967295.
    const bool isUnsigned = parseInt32(value, INT32_MIN, UINT32_MAX, number);
    // Each test joins the name with its parsed value, so a known name with a bad value falls
    // through to the final else just like an unknown name.
    if (name == "writeByte" && isInt)
        array.writeByte(number);
    else if (name == "writeShort" && isInt)
        array.writeShort(number);
    else if (name == "writeInt" && isInt)
        array.writeInt(number);
    else if (name == "writeUnsignedInt" && isUnsigned)
        array.writeUnsignedInt(static_cast<std::uint32_t>(number));
    else if (name == "writeBoolean" && (value == "0" || value == "1"))
        array.writeBoolean(value == "1");
    else if (name == "writeFloat" && parseDouble(value, real))
        array.writeFloat(real);
    else if (name == "writeDouble" && parseDouble(value, real))
        array.writeDouble(real);
    else if (name == "writeUTF")
        array.writeUTF(FLString(value));
    else if (name == "hexin" && parseHexBytes(value, bytes))
        array.writeRawBytes(bytes.data(), std::uint32_t(bytes.size()));
    else if (name == "pos" && isUnsigned)
        array.setPosition(static_cast<std::uint32_t>(number));
    else if (name == "length" && isUnsigned)
        array.setLength(static_cast<std::uint32_t>(number));
    else if (name == "readUTFBytes" && isUnsigned)
        std::printf("%s\n", array.readUTFBytes(std::uint32_t(number)).text().c_str());
    else
        return false;
    return true;
}

// One query or read; false for an unknown name.
bool runRead(FLByteArray_impl& array, const std::string& name)
{
    // The table only stores the reads; the one that is looked up runs at the call below, so the
    // others do not move the position. "pos" and "length" are queries here but setters in
    // runWrite, and the colon decides between them.
    const std::map<std::string, std::function<std::string()>> reads = {
        {"readByte", [&] { return std::to_string(array.readByte()); }},
        {"readUnsignedByte", [&] { return std::to_string(array.readUnsignedByte()); }},
        {"readShort", [&] { return std::to_string(array.readShort()); }},
        {"readUnsignedShort", [&] { return std::to_string(array.readUnsignedShort()); }},
        {"readInt", [&] { return std::to_string(array.readInt()); }},
        {"readUnsignedInt", [&] { return std::to_string(array.readUnsignedInt()); }},
        {"readBoolean", [&] { return std::string(array.readBoolean() ? "true" : "false"); }},
        {"readFloat", [&] { return dravel::fl::numberText(array.readFloat()); }},
        {"readDouble", [&] { return dravel::fl::numberText(array.readDouble()); }},
        {"readUTF", [&] { return array.readUTF().text(); }},
        {"pos", [&] { return std::to_string(array.position()); }},
        {"length", [&] { return std::to_string(array.length()); }},
        {"available", [&] { return std::to_string(array.bytesAvailable()); }},
        {"hex", [&] { return hexOf(array); }},
        {"text", [&] { return array.toString().text(); }},
    };
    const auto found = reads.find(name);
    if (found == reads.end()) return false;
    std::printf("%s\n", found->second().c_str());
    return true;
}

int runFlBytes(const Arguments& args)
{
    if (args.empty()) return usageError(kFlBytes);
    // Position and length carry over from one operation to the next: "writeByte:5 pos:0 readByte"
    // goes back to the start and prints 5.
    const auto array = dravel::flcore::fl_make_shared<FLByteArray_impl>();
    for (const std::string& operation : args) {
        // Starts as the whole argument, which is the name to look up when there is no colon to
        // split at.
        std::string name = operation;
        std::string value;
        const bool hasValue = splitPair(operation, ':', name, value);
        try {
            if (hasValue ? !runWrite(*array, name, value) : !runRead(*array, name)) return usageError(kFlBytes);
        } catch (const FLString& error) {
            // The runtime's error text goes to standard output, in order with the lines of the
            // operations before it.
            std::printf("Error: %s\n", error.text().c_str());
            return kExitFailed;
        }
    }
    return kExitOk;
}

} // namespace
} // namespace dvtool
