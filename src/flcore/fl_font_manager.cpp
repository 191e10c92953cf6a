/*
 * Loads a fixed list of fonts into one font creator that lives from initialize() to finalize().
 * setFontList() only stores the bounds of the list, so it has to come before initialize(), which
 * walks the entries and loads each from a file, from an embedded resource or as a rules file. File
 * names are resolved against the engine's data path.
 */
#include "dravel/flcore/fl_font_manager.h"

#include <memory>
#include <new>
#include <optional>
#include <string>

#include "dravel/flcore/fl_trace.h"
#include "dravel/fw/frame/MainFrame.h"
#include "dravel/fw/util/Assert.h"
#include "dravel/fw/util/EnginePaths.h"
#include "orlet/OlQID.h"
#include "tvn/gui/GuiFontCreator.h"

namespace dravel::flcore {
namespace {

// Main thread only, between the runtime's start-up and shut-down.
std::unique_ptr<tvn::gui::GuiFontCreator> sFontCreator;
// A half-open range that is not owned here: the entries must still exist whenever initialize()
// runs. Two null pointers make an empty list.
const fl_font_entry* sFontListBegin = nullptr;
const fl_font_entry* sFontListEnd = nullptr;

// The font's entry name: the first piece of the file's base name split at
// every full stop, when it splits into two pieces or more; otherwise empty.
std::string fileNameStem(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // "fonts/body.bold.ttf" gives "body"; a name without a full stop, or one that starts with it,
    // gives an empty stem.
    const std::size_t stop = base.find('.');
    return stop == std::string::npos ? std::string() : base.substr(0, stop);
}

void loadFileFont(tvn::gui::GuiFontCreator& creator, const fl_font_entry& entry)
{
    // An entry that also names a complete memory font is loaded from its file but under the memory
    // label.
    const char* label = entry.source != nullptr && entry.memoryLabel != nullptr ? entry.memoryLabel : entry.fileLabel;
    const std::string path = fl_make_data_path(entry.file);
    fl::traceLine("Load font: name=\"", label, "\", filePath=\"", path, "\"");
    creator.loadFont(orlet::OlQID(label), path.c_str());
}

void loadMemoryFont(tvn::gui::GuiFontCreator& creator, const fl_font_entry& entry)
{
    const fw::frame::MainFrame* frame = fw::frame::mainFrameInstance();
    const std::optional<fw::frame::MemoryResource> resource =
        frame != nullptr ? frame->findMemoryResource(entry.source) : std::nullopt;
    // Without a main frame there is no resource either, so that case ends here too and the font is
    // skipped.
    if (!resource || resource->data == nullptr || resource->size < 1) {
        DRAVEL_ASSERT(false);
        return;
    }
    fl::traceLine("Load font(from embed): name=\"", entry.memoryLabel, "\", memorySize=", resource->size, ", source=\"",
                  entry.source, "\"");
    // An entry that is a memory font has no file label; its file, when it
    // names one, still gives the font its entry name.
    const std::string fileName = entry.file != nullptr ? fileNameStem(fl_make_data_path(entry.file)) : std::string();
    creator.loadFontFromMemory(orlet::OlQID(entry.memoryLabel), resource->data,
                               static_cast<std::size_t>(resource->size), fileName.c_str());
}

void loadEntry(tvn::gui::GuiFontCreator& creator, const fl_font_entry& entry)
{
    // The order of the tests matters: an entry with both a file and a memory source is loaded from
    // the file.
    if (entry.fileLabel != nullptr && entry.file != nullptr) {
        loadFileFont(creator, entry);
    } else if (entry.source != nullptr && entry.memoryLabel != nullptr) {
        loadMemoryFont(creator, entry);
    } else if (entry.rulesFile != nullptr) {
        creator.loadProhibitedRulesFile(fl_make_data_path(entry.rulesFile));
    } else {
        DRAVEL_ASSERT(false);
    }
}

} // namespace

void fl_font_manager::setFontList(const fl_font_entry* first, const fl_font_entry* last)
{
    sFontListBegin = first;
    sFontListEnd = last;
}

void fl_font_manager::initialize()
{
    sFontCreator.reset(new (std::nothrow) tvn::gui::GuiFontCreator());
    DRAVEL_ASSERT(sFontCreator);
    // The nothrow new gives null when memory runs out; the runtime then goes on without fonts, and
    // fontCreator() returns null.
    if (!sFontCreator) return;
    sFontCreator->initialize();
    sFontCreator->setOption(true);
    for (const fl_font_entry* entry = sFontListBegin; entry != sFontListEnd; ++entry) {
        loadEntry(*sFontCreator, *entry);
    }
}

// Fonts are unloaded while the creator is still running, then it is terminated and freed. A second
// call only writes the trace line.
void fl_font_manager::finalize()
{
    fl::traceLine("fl_font_manager::finalize()");
    if (!sFontCreator) return;
    sFontCreator->unloadAllFonts();
    sFontCreator->terminate();
    sFontCreator.reset();
}

// The creator stays owned here, so the pointer is good only until finalize(); it is null before
// initialize().
tvn::gui::GuiFontCreator* fl_font_manager::fontCreator()
{
    return sFontCreator.get();
}

// Leading slashes are dropped so that the join has exactly one: "/data" and "//fonts/a.ttf" give
// "/data/fonts/a.ttf". An empty name or one of slashes alone gives the data path itself.
std::string fl_make_data_path(std::string_view fileName)
{
    const std::string dataPath = fw::util::EnginePaths::dataPath().value_or(std::string());
    const std::size_t first = fileName.find_first_not_of('/');
    if (first == std::string_view::npos) return dataPath;
    return dataPath + "/" + std::string(fileName.substr(first));
}

} // namespace dravel::flcore
