// Loading one layout of about 10,000 elements from its XML form (parse and
// flatten) against its binary form: the binary form exists to make menus
// open faster, so it should load in a fraction of the XML's time.
#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "GutbWriter.h"
#include "../../tvngui/src/gut/GutDocument.h"

namespace {

constexpr int kNodes = 100;
constexpr int kParamsPerNode = 33; // each node: itself and 33 × (Param, Key, Value)

std::string layoutXml()
{
    const char* values[] = {"true", "FF8000", "CenterTop", "1.5", "SlowInFastOut", "-12"};
    std::string xml = "<Layout>\n";
    for (int node = 0; node < kNodes; ++node) {
        xml += "  <Node xsi:type=\"ImageNode\">\n";
        for (int param = 0; param < kParamsPerNode; ++param) {
            xml += "    <Param><Key>key" + std::to_string(param) + "</Key><Value>";
            xml += param % 7 == 6 ? std::to_string(node * 1000 + param) : values[param % 7];
            xml += "</Value></Param>\n";
        }
        xml += "  </Node>\n";
    }
    return xml + "</Layout>\n";
}

// The two files in a folder of their own, written once for the run.
struct LayoutFiles {
    std::filesystem::path folder;
    std::string xmlPath;
    std::string binaryPath;

    LayoutFiles()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "gutload-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            return; // no files: the benchmarks report that the layout did not load
        }
        folder = pattern;
        xmlPath = (folder / "layout.gut").string();
        binaryPath = (folder / "layout.gutb").string();
        const std::string xml = layoutXml();
        std::ofstream(xmlPath, std::ios::binary) << xml;
        tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
        mkgutb::GutbWriter writer;
        if (document.Parse(xml.c_str()) == tinyxml2::XML_SUCCESS && writer.build(document.FirstChildElement())) {
            std::ofstream(binaryPath, std::ios::binary) << writer.image();
        }
    }
    ~LayoutFiles()
    {
        if (!folder.empty()) {
            std::filesystem::remove_all(folder);
        }
    }
};

const LayoutFiles& files()
{
    static const LayoutFiles made;
    return made;
}

void load(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        tvn::gui::GutDocument document;
        if (document.load(path.c_str(), true) != tvn::gui::GutDocument::kSuccess) {
            state.SkipWithError("the layout did not load");
            return;
        }
        benchmark::DoNotOptimize(document.getFirstEntry());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * (1 + kNodes * (1 + 3 * kParamsPerNode)));
}

void LoadLayout10kFromGut(benchmark::State& state)
{
    load(state, files().xmlPath);
}
BENCHMARK(LoadLayout10kFromGut)->Unit(benchmark::kMicrosecond);

void LoadLayout10kFromGutb(benchmark::State& state)
{
    load(state, files().binaryPath);
}
BENCHMARK(LoadLayout10kFromGutb)->Unit(benchmark::kMicrosecond);

} // namespace
