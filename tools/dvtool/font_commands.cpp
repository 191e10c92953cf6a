// dvtool font: loads a font file with the GUI's font creator, one face per
// worker, and shows the creator's log lines, to check what the game's fonts
// give on this FreeType; reads a game root's font configuration the way the
// creator does (which file, the settings, a text's height).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "Command.h"
#include "NumberArgs.h"
#include "orlet/OlQID.h"
#include "../../tvngui/src/text/GuiFileAccess.h"
#include "../../tvngui/src/text/GuiFontConfig.h"
#include "tvn/gui/GuiFontCreator.h"
#include "tvn/gui/GuiNames.h"
#include "../../tvngui/src/text/Ruby.h"

namespace dvtool {
namespace {

// Each subcommand checks its own arguments, then takes one of two routes. load and height build a
// GuiFontCreator and call initialize, the work and terminate in that order. config and params
// share runConfig, which handles the configuration file directly and needs no creator. Arguments
// are checked before a creator is built, so a usage error never starts one.
int runFont(const Arguments& args);

const Command kFont{"font",
                    "load [--workers N] [--label LABEL] FILE | config ROOT [--lang N] | params ROOT [--lang N] | "
                    "height ROOT LABEL SIZE TEXT",
                    "load: opens FILE as a font on N workers (1 to 8, default 8) under LABEL (default \"main\", "
                    "at most 15 bytes); exits 1 when no worker could open it. config: the configuration file the "
                    "creator reads for language N (default 0). params: each usable FontParam's label, LineBreak, "
                    "Ruby and Parent as read. height: the text height of TEXT at SIZE with LABEL's settings",
                    runFont};
const RegisterCommand kRegisterFont(kFont);

// Plain function passed as the existence test to both chooseFontConfigPath and loadFontConfig, so
// config, params and height probe for files in the same way.
bool fileExists(const char* path)
{
    return tvn::gui::GuiFileAccess::exists(path);
}

// ROOT [--lang N] after the subcommand.
bool readRootArgs(const Arguments& args, std::string& root, std::int32_t& language)
{
    // Only two or four arguments pass, which keeps args[1] and args[3] in range below. Without
    // --lang the language is 0; with it, a value from 0 to 255 is accepted.
    if (args.size() != 2 && !(args.size() == 4 && args[2] == "--lang")) {
        return false;
    }
    root = args[1];
    language = 0;
    return args.size() == 2 || parseInt32(args[3], 0, 255, language);
}

int runConfig(const Arguments& args, bool params)
{
    std::string root;
    std::int32_t language = 0;
    if (!readRootArgs(args, root, language)) {
        return usageError(kFont);
    }
    const std::string path = tvn::gui::chooseFontConfigPath(root + "/font/", language, fileExists);
    // config stops here without opening the file, so a printed path does not prove that the file
    // can be read.
    if (!params) {
        std::printf("%s\n", path.c_str());
        return kExitOk;
    }
    const std::unique_ptr<tvn::gui::GuiFileBuffer> buffer = tvn::gui::GuiFileAccess::readWholeFile(path.c_str());
    if (!buffer) {
        return failure("cannot read " + path);
    }
    const tvn::gui::FontConfigDocument document = tvn::gui::parseFontConfig({buffer->data(), buffer->size()});
    // Both tests are needed: a document can be well-formed XML and still lack the root element of
    // a font configuration.
    if (document.xmlError != 0 || !document.hasRoot) {
        return failure("not a font configuration: " + path);
    }
    for (const tvn::gui::FontConfigEntry& entry : document.entries) {
        std::printf("%s LineBreak %g Ruby %g Parent %d\n", entry.label.c_str(), entry.param.LineBreak, entry.param.Ruby,
                    entry.param.Parent ? 1 : 0);
    }
    return kExitOk;
}

int runHeight(const Arguments& args)
{
    std::int32_t size = 0;
    if (args.size() != 5 || !parseInt32(args[3], 0, 65535, size)) {
        return usageError(kFont);
    }
    attachStderrSink();
    tvn::gui::GuiFontCreator creator(1);
    creator.initialize();
    // height takes no --lang, so the settings measured are those of language 0.
    creator.loadFontConfig(args[1], 0, fileExists, false);
    // Must come after loadFontConfig, which brings in the label's settings, and before terminate.
    const float height = creator.getTextHeight(tvn::gui::makeQID(args[2].c_str(), false), size, args[4]);
    creator.terminate();
    std::printf("%g\n", height);
    return kExitOk;
}

int runFont(const Arguments& args)
{
    if (!args.empty() && (args[0] == "config" || args[0] == "params")) {
        return runConfig(args, args[0] == "params");
    }
    if (!args.empty() && args[0] == "height") {
        return runHeight(args);
    }
    if (args.empty() || args[0] != "load") {
        return usageError(kFont);
    }
    std::int32_t workers = tvn::gui::GuiFontCreator::kMaxWorkers;
    std::string label = "main";
    std::string path;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // An option standing last has no value, so it matches neither option branch. Its leading
        // "--" also keeps it from being taken as the file, and it ends as a usage error.
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--workers" && hasValue) {
            if (!parseInt32(args[++i], 1, tvn::gui::GuiFontCreator::kMaxWorkers, workers)) {
                return usageError(kFont);
            }
        } else if (args[i] == "--label" && hasValue) {
            label = args[++i];
        } else if (path.empty() && args[i].rfind("--", 0) != 0) {
            // Only the first bare argument becomes the file; a second one finds path already
            // filled and is refused. A file name starting with "--" is not accepted.
            path = args[i];
        } else {
            return usageError(kFont);
        }
    }
    // The limit is in bytes, not characters, so a label with multi-byte letters reaches it sooner.
    // An explicitly empty label is refused as well.
    if (path.empty() || label.empty() || label.size() > orlet::OlQID::kMaxLength) {
        return usageError(kFont);
    }
    attachStderrSink();
    tvn::gui::GuiFontCreator creator(workers);
    creator.initialize();
    // The result is kept so that terminate runs whether or not the font was opened.
    const bool loaded = creator.loadFont(orlet::OlQID(label.c_str()), path.c_str());
    creator.terminate();
    return loaded ? kExitOk : kExitFailed;
}

} // namespace
} // namespace dvtool
