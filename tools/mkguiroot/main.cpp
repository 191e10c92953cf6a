// mkguiroot SOURCE OUT
// Writes a GUI root from a folder of text sources: every file is copied to
// the same place under OUT, except that a source named "NAME.gutb.gut" is
// written as "NAME.gutb" in the binary layout form (GutbWriter.h), so the
// binary layers of the root are readable in their XML source, and that a
// text layout ("NAME.gut") is written without its comments: they explain
// the source and are no part of what the player reads, and the sample
// keeps to its size.
#include <tinyxml2.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "GutbWriter.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kBinarySourceEnding = ".gutb.gut";
constexpr const char* kTextLayoutEnding = ".gut";

bool endsWith(const std::string& text, const std::string& ending)
{
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

bool writeBinary(const fs::path& source, const fs::path& target)
{
    tinyxml2::XMLDocument xml(true, tinyxml2::PRESERVE_WHITESPACE);
    if (xml.LoadFile(source.c_str()) != tinyxml2::XML_SUCCESS) {
        std::fprintf(stderr, "mkguiroot: %s: %s\n", source.c_str(), xml.ErrorStr());
        return false;
    }
    const tinyxml2::XMLElement* root = xml.FirstChildElement();
    mkgutb::GutbWriter writer;
    if (root == nullptr || root->NextSiblingElement() != nullptr) {
        std::fprintf(stderr, "mkguiroot: %s: the binary form holds exactly one top-level element\n", source.c_str());
        return false;
    }
    if (!writer.build(root)) {
        return false;
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(writer.image().data(), static_cast<std::streamsize>(writer.image().size()));
    if (!out) {
        std::fprintf(stderr, "mkguiroot: cannot write %s\n", target.c_str());
        return false;
    }
    return true;
}

// The layout's bytes without "<!-- ... -->" spans; a line left blank by one
// goes with it.
std::string withoutComments(const std::string& text)
{
    std::string kept;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find("<!--", at);
        if (open == std::string::npos) {
            kept.append(text, at, std::string::npos);
            break;
        }
        const std::size_t close = text.find("-->", open + 4);
        if (close == std::string::npos) {
            // Not a comment the XML reader would take: kept as it is.
            kept.append(text, at, std::string::npos);
            break;
        }
        kept.append(text, at, open - at);
        at = close + 3;
        const std::size_t lineStart = kept.find_last_not_of(" \t");
        const bool aloneOnItsLine = lineStart == std::string::npos || kept[lineStart] == '\n';
        if (aloneOnItsLine && at < text.size() && text[at] == '\n') {
            kept.erase(lineStart == std::string::npos ? 0 : lineStart + 1);
            ++at;
        }
    }
    return kept;
}

bool writeWithoutComments(const fs::path& source, const fs::path& target)
{
    std::ifstream in(source, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        std::fprintf(stderr, "mkguiroot: cannot read %s\n", source.c_str());
        return false;
    }
    const std::string kept = withoutComments(text);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(kept.data(), static_cast<std::streamsize>(kept.size()));
    if (!out) {
        std::fprintf(stderr, "mkguiroot: cannot write %s\n", target.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkguiroot SOURCE OUT\n");
        return 2;
    }
    const fs::path source = argv[1];
    const fs::path out = argv[2];
    std::error_code error;
    fs::recursive_directory_iterator walk(source, error);
    if (error) {
        std::fprintf(stderr, "mkguiroot: %s: %s\n", source.c_str(), error.message().c_str());
        return 1;
    }
    for (const fs::directory_entry& entry : walk) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const fs::path relative = entry.path().lexically_relative(source);
        fs::path target = out / relative;
        fs::create_directories(target.parent_path(), error);
        if (error) {
            std::fprintf(stderr, "mkguiroot: %s: %s\n", target.parent_path().c_str(), error.message().c_str());
            return 1;
        }
        const std::string name = relative.filename().string();
        if (endsWith(name, kBinarySourceEnding)) {
            target.replace_filename(name.substr(0, name.size() - 4));
            if (!writeBinary(entry.path(), target)) {
                return 1;
            }
        } else if (endsWith(name, kTextLayoutEnding)) {
            if (!writeWithoutComments(entry.path(), target)) {
                return 1;
            }
        } else if (!fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing, error)) {
            std::fprintf(stderr, "mkguiroot: %s: %s\n", target.c_str(), error.message().c_str());
            return 1;
        }
    }
    return 0;
}
