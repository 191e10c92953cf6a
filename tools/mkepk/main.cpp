// mkepk: seals a table's text as an epk file and prints the MD5 of its header
// line, the digest the table type generator puts into the table's type so
// that the file loads as typed rows.
//
// The source holds the table's lines (the header line, then one line per
// row, each ended by a line feed); mkepk puts "DAT" and a line feed in front
// and seals the whole under the output file's name without folder and last
// extension, as the player opens it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "dravel/fw/db/DatabasePackBase.h"
#include "dravel/fw/util/MD5.h"
#include "purchase/EncryptedFile.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr std::size_t kSealAlignment = 8;

int fail(const std::string& message)
{
    std::fprintf(stderr, "mkepk: %s\n", message.c_str());
    return kExitFailed;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: mkepk ROWS.txt OUT.epk\n", stderr);
        return kExitUsage;
    }
    const std::filesystem::path source = argv[1];
    const std::filesystem::path target = argv[2];

    // A folder opens as a stream but throws on the first read.
    std::error_code kind;
    if (std::filesystem::is_directory(source, kind)) return fail("cannot read " + source.string() + ": is a folder");
    std::ifstream in(source, std::ios::binary);
    if (!in) return fail("cannot read " + source.string());
    const std::string lines{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::size_t headerEnd = lines.find('\n');
    if (headerEnd == std::string::npos) return fail(source.string() + " has no header line");

    const std::string text = "DAT\n" + lines;
    std::string sealed = text;
    sealed.resize((text.size() + kSealAlignment - 1) / kSealAlignment * kSealAlignment +
                  purchase::EncryptedFile::kTrailerSize);
    const std::string key = dravel::fw::db::databasePackKey(target.generic_string());
    const int result =
        purchase::EncryptedFile::encrypt(key.data(), key.size(), sealed.data(), sealed.size(), text.size());
    if (result < 0) return fail("cannot seal: " + std::to_string(result));

    std::error_code error;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(sealed.data(), std::streamsize(sealed.size()));
    out.close();
    if (!out) return fail("cannot write " + target.string());

    const dravel::fw::MD5::Digest digest = dravel::fw::MD5::digest(lines.data(), headerEnd + 1);
    for (std::uint8_t byte : digest) std::printf("%02x", byte);
    std::printf("\n");
    return kExitOk;
}
