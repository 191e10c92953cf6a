// mkpatch --layout F --out S --app A --env ENV --platform P
// Writes a patch server tree below S/patch/app/ from the layout F ("archive
// x/y/z/NAME" lines, each followed by "file PATH SOURCE" lines, PATH
// relative to the data path, SOURCE to F's folder) and prints "hs " and the
// MD5 of the sealed list.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "PatchTree.h"

namespace {

namespace fs = std::filesystem;

int usage()
{
    std::fputs("usage: mkpatch --layout F --out S --app A --env ENV --platform P\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::map<std::string, std::string> options;
    for (int i = 1; i + 1 < argc; i += 2) {
        options[argv[i]] = argv[i + 1];
    }
    for (const char* name : {"--layout", "--out", "--app", "--env", "--platform"}) {
        if (options[name].empty()) {
            return usage();
        }
    }
    std::ifstream in(options["--layout"], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "mkpatch: cannot read %s\n", options["--layout"].c_str());
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    mkpatch::PatchLayout layout;
    std::string error;
    const std::string base = fs::path(options["--layout"]).parent_path().string();
    if (!mkpatch::parseLayout(text, base.empty() ? "." : base, layout, error)) {
        std::fprintf(stderr, "mkpatch: %s\n", error.c_str());
        return 1;
    }
    const mkpatch::PatchTree tree =
        mkpatch::buildPatchTree(layout, {options["--app"], options["--env"], options["--platform"]});
    for (const auto& [name, bytes] : tree.files) {
        const fs::path target = fs::path(options["--out"]) / "patch" / "app" / name;
        fs::create_directories(target.parent_path());
        std::ofstream out(target, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "mkpatch: cannot write %s\n", target.c_str());
            return 1;
        }
    }
    std::printf("hs %s\n", tree.listDigest.c_str());
    return 0;
}
