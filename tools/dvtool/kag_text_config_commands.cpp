// dvtool kag textconfig [FILE]: the text configuration that FILE (a
// "KAGTextConfig.json") gives over the built-in tables, or the built-in
// tables alone. One line per text style, "<language> <main|bonus|interlude>
// <file> <textSize> <rubySize> <textSizePx> <rubySizePx> <rubyOffset>
// <lineSpacing> <tracking>" ("-" for an empty file name); one per window
// record, "<4:3|16:9> <language> <scenario|interlude|bonus|shrine> <top>
// <left> <topMargin> <leftMargin> <lineWidthChars> <lineWidthRatio>"; then
// "italic <rate> <slope>". Languages in the file's order jp, ck, us; reals
// as %.5g. Warnings about ignored members go to stderr.
#include "kag_text_config_commands.h"

#include <cstdio>
#include <memory>

#include "game/app/krkrz/text/KAGTextConfig.h"

namespace dvtool {
namespace {

using mirel::app::krkrz::KAGTextConfig;

struct Named {
    const char* name;
    std::int32_t index;
};

constexpr Named kLanguages[] = {
    {"jp", KAGTextConfig::kJapanese}, {"ck", KAGTextConfig::kChinese}, {"us", KAGTextConfig::kEnglish}};
constexpr const char* kFontSets[] = {"main", "bonus", "interlude"};
constexpr const char* kTextModes[] = {"scenario", "interlude", "bonus", "shrine"};
constexpr const char* kScreenShapes[] = {"4:3", "16:9"};

void printTables(const KAGTextConfig& config)
{
    for (const Named& language : kLanguages) {
        for (std::int32_t set = 0; set < KAGTextConfig::kFontSetCount; ++set) {
            const auto& font = config.select(language.index, set);
            std::printf("%s %s %s %.5g %.5g %d %d %.5g %.5g %.5g\n", language.name, kFontSets[set],
                        font.file.empty() ? "-" : font.file.c_str(), font.textSize, font.rubySize, font.textSizePx,
                        font.rubySizePx, font.rubyOffset, font.lineSpacing, font.tracking);
        }
    }
    for (std::int32_t shape = 0; shape < KAGTextConfig::kScreenShapeCount; ++shape) {
        for (const Named& language : kLanguages) {
            for (std::int32_t mode = 0; mode < KAGTextConfig::kTextModeCount; ++mode) {
                const auto& window = config.selectWindow(mode, language.index, shape);
                std::printf("%s %s %s %d %d %d %d %d %.5g\n", kScreenShapes[shape], language.name, kTextModes[mode],
                            window.top, window.left, window.topMargin, window.leftMargin, window.lineWidthChars,
                            window.lineWidthRatio);
            }
        }
    }
    std::printf("italic %.5g %.5g\n", config.italicRate(), config.italicSlope());
}

} // namespace

std::optional<int> runKagTextConfigCommand(const Arguments& args)
{
    if (args.empty() || args[0] != "textconfig" || args.size() > 2) {
        return std::nullopt;
    }
    attachStderrSink();
    const std::shared_ptr<const KAGTextConfig> config =
        args.size() == 2 ? KAGTextConfig::load(args[1]) : std::make_shared<KAGTextConfig>();
    printTables(*config);
    return kExitOk;
}

} // namespace dvtool
