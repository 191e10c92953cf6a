// mkguiroot SOURCE OUT
// Writes a GUI root from a folder of text sources: every file is copied to
// the same place under OUT, except that a source named "NAME.gutb.gut" is
// written as "NAME.gutb" in the binary layout form (GutbWriter.h), so the
// binary layers of the root are readable in their XML source.
#include <tinyxml2.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "GutbWriter.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kBinarySourceEnding = ".gutb.gut";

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
        } else if (!fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing, error)) {
            std::fprintf(stderr, "mkguiroot: %s: %s\n", target.c_str(), error.message().c_str());
            return 1;
        }
    }
    return 0;
}
