// mkgutb [switches] IN.gut OUT.gutb
// Writes the binary form of an XML layout (GutbWriter.h). The switches
// overwrite fields after writing, to make malformed fixtures:
//   --magic TEXT  --size N  --count N  --string-table N   header fields
//   --name N      --width N --child-count N  --child-offset N   root record
// and one that shapes the tree:
//   --nest N      N copies of the root, each nested in the previous one's
//                 last child element (which must be empty, e.g. <Children/>)
#include <tinyxml2.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "GutbWriter.h"

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: mkgutb [--magic TEXT] [--size N] [--count N] [--string-table N] [--name N] [--width N]\n"
                 "              [--child-count N] [--child-offset N] [--nest N] IN.gut OUT.gutb\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::map<std::string, std::string> switches;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--", 0) == 0) {
            if (i + 1 >= argc) {
                return usage();
            }
            switches[arg] = argv[++i];
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 2) {
        return usage();
    }
    tinyxml2::XMLDocument xml(true, tinyxml2::PRESERVE_WHITESPACE);
    if (xml.LoadFile(files[0].c_str()) != tinyxml2::XML_SUCCESS) {
        std::fprintf(stderr, "mkgutb: %s: %s\n", files[0].c_str(), xml.ErrorStr());
        return 1;
    }
    const tinyxml2::XMLElement* root = xml.FirstChildElement();
    if (root == nullptr || root->NextSiblingElement() != nullptr) {
        std::fprintf(stderr, "mkgutb: %s: the binary form holds exactly one top-level element\n", files[0].c_str());
        return 1;
    }
    const auto numberOf = [&](const char* name) {
        return static_cast<std::uint32_t>(std::stoul(switches.at(name), nullptr, 0));
    };
    mkgutb::GutbWriter writer;
    const bool nested = switches.count("--nest") != 0;
    if (!(nested ? writer.buildNested(root, numberOf("--nest")) : writer.build(root))) {
        return 1;
    }
    const std::uint32_t listWidth = 1u << writer.rootWidth();
    for (const auto& [name, value] : switches) {
        if (name == "--magic") {
            writer.image().replace(0, 4, (value + "    ").substr(0, 4));
        } else if (name == "--size") {
            writer.set(4, numberOf("--size"), 4);
        } else if (name == "--count") {
            writer.set(12, numberOf("--count"), 4);
        } else if (name == "--string-table") {
            writer.set(16, numberOf("--string-table"), 4);
        } else if (name == "--name") {
            writer.set(mkgutb::kHeaderSize + 2, numberOf("--name"), 2);
        } else if (name == "--width") {
            // Keeps the value kind, replaces the width code.
            const auto flags = static_cast<unsigned char>(writer.image()[mkgutb::kHeaderSize + 6]);
            writer.set(mkgutb::kHeaderSize + 6, (flags & 0x8F) | ((numberOf("--width") & 7) << 4), 1);
        } else if (name == "--child-count") {
            writer.set(mkgutb::kHeaderSize + 8, numberOf("--child-count"), static_cast<int>(listWidth));
        } else if (name == "--nest") {
            continue;
        } else if (name == "--child-offset") {
            writer.set(mkgutb::kHeaderSize + 8 + listWidth, numberOf("--child-offset"), static_cast<int>(listWidth));
        } else {
            return usage();
        }
    }
    std::ofstream out(files[1], std::ios::binary | std::ios::trunc);
    out.write(writer.image().data(), static_cast<std::streamsize>(writer.image().size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "mkgutb: cannot write %s\n", files[1].c_str());
        return 1;
    }
    return 0;
}
