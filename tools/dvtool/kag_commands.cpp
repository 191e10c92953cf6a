// dvtool kag: the KAG stage model from the command line. "stage" builds the
// compile-time state manager a track builder holds, adds the fore layers "0"
// and "1" and prints every layer of its set in creation order as
// "<name> <fore|back> <visible|hidden>", then the next three free layer
// codes as "free <code> <code> <code>". "colorkey" prints the colour
// condition key of each storage name given, one a line ("none" for a name
// that carries none). The script commands (parse, registry, compile) are in
// kag_script_commands.cpp, the layer commands (place, mover) in
// kag_layer_commands.cpp, the frame commands (layer-frames, falldown) in
// kag_frame_commands.cpp, the flow files (fcf) in kag_flow_commands.cpp and
// the compile-time layer states (states) in kag_state_commands.cpp and the
// service's tables (types, soundname) in kag_service_commands.cpp.
// The text configuration (textconfig) is in kag_text_config_commands.cpp,
// the scenario clock (clock) in kag_module_commands.cpp and the headless
// play of a script (run) in kag_run_commands.cpp, its drawn picture (shot)
// in kag_shot_commands.cpp.
#include <cstdio>
#include <string>

#include "Command.h"
#include "kag_dash_commands.h"
#include "kag_dashes_commands.h"
#include "kag_effect_commands.h"
#include "kag_condition_commands.h"
#include "kag_falldown_commands.h"
#include "kag_flash_commands.h"
#include "kag_flags_commands.h"
#include "kag_frame_commands.h"
#include "kag_flow_commands.h"
#include "kag_glyph_tag_commands.h"
#include "kag_layer_commands.h"
#include "kag_module_commands.h"
#include "kag_position_commands.h"
#include "kag_run_commands.h"
#include "kag_script_commands.h"
#include "kag_service_commands.h"
#include "kag_shot_commands.h"
#include "kag_shrine_commands.h"
#include "kag_state_commands.h"
#include "kag_text_config_commands.h"
#include "game/app/krkrz/stage/KAGColorCondition.h"
#include "game/app/krkrz/stage/KAGLayerStateBuilder.h"
#include "game/app/krkrz/stage/KAGStateManager.h"

namespace dvtool {
namespace {

// Puts the KAG subcommands under the one command name "kag" and picks the function that runs them.
// runKag handles "stage" and "colorkey" with the two functions here, then offers the arguments to
// one group runner after another. A runner returns nullopt for a first word that is not its own,
// and the first runner to return a value ends the search, its value becoming the exit code. For
// most groups kExitUsage is first turned into the usage text of kKag. runKag and kKag refer to
// each other, which is why runKag is declared ahead of the table entry.
int runKag(const Arguments& args);

// The four fields are the name, the synopsis, the description and the function. Adjacent string
// literals join into one, so the pieces carry their own separators: a piece that starts a new
// subcommand begins with " | " unless the piece before ended with it. A comma between two pieces
// would end the field early and push the rest into the next one. Nothing ties this text to the
// dispatch in runKag, so a new subcommand needs both its runner there and its words here.
const Command kKag{
    "kag",
    "stage | colorkey STORAGE... | parse FILE | registry [--names [--story]] | compile --stats FILE | "
    "place CODE IWxIH WxH | mover linear|spline PATH --segment MS [--power P] --at T,... | "
    "layer-frames --delay MS --step MS --frames N | falldown --duration MS [--seed S] | fcf FILE | "
    "states FILE... | types [TAG...] | soundname NAME..."
    " | textconfig [FILE]"
    " | clock [--fixed] --dt S --frames N"
    " | run --data DIR [--frames N] [--dt S] [--trace | --attrs] [--dump] [--fake-sound] [--sound-log]"
    " [--trace-layer NAME --at T,...] [--seed N] [--layers] [--switches] [--trace-saves] [--answer N]"
    " [--trace-titles] SCRIPT"
    " | shot --data DIR [--divide N] [--frames F] [--pixel X,Y]... [--fade-ms T,T...] [--golden PPM "
    "[--tolerance T]] [--utc TIME] SCRIPT"
    " | position --file F --page P --line L | label [--date] DAY ROUTE INDEX PAGE"
    " | load --data DIR JSON | shrine background UTC | timeword H... | digits N... | easetime P E D"
    " | fortune V V V | plaques --labels A,B | plaque I... | shrine scene --data DIR [--seconds S] [--end]"
    " | dashes TEXT..."
    " | shock --time MS --count N --amp X,Y --at T,... | quake --height H --vmax V --hmax V"
    " | falldown-split --height H|--width W --r R,..."
    " | flash --time MS [--repeat N] [--inonly] --at E,..."
    " | condition [--play-mode] 'TAG attrs'"
    " | glyphs --data DIR [--frames N] [--dt S] SCRIPT"
    " | dashpath --path PATH --time MS --at T,... --screen W"
    " | hex TEXT..."
    " | flags --data DIR [--back-to LINE] SCRIPT",
    "stage: builds a compile-time stage with the fore layers 0 and 1 and prints its layers "
    "(\"<name> <fore|back> <visible|hidden>\") and \"free\" with the next three free layer codes; "
    "colorkey: prints the colour condition key of each storage name; "
    "parse: prints the spans of a compiled script; registry: the sizes of the tag registries, --names the main "
    "registry's names one a line, "
    "--story less those no story can run; "
    "compile --stats: compile time and heap of a script; "
    "place: \"x <x> screen <x> <y>\" of a coded layer; "
    "mover: \"<time> <x> <y> <opacity> <run|end>\" of a layer moving along a path; "
    "layer-frames: the frame updates' results of a layer with a lifetime; "
    "falldown: how many falldown pieces start in each sixteenth of the duration; "
    "fcf: the nodes of a flow file, one JSON object a line; "
    "states: per span \"<line> <name>\" and each layer context whose state changed there; "
    "types: the command-type table's counts, or \"<tag> <type>\" per tag; "
    "soundname: the sound file name of each name, on one line; "
    "textconfig: the text configuration's font and window tables and italic values; "
    "clock: the scenario clock's delta, stepped flag and time after each of N frames of S seconds; "
    "run: plays SCRIPT headless over a data folder; --trace prints \"<line> <command>...\" per span, "
    "--attrs \"<command> key=value ...\" per command after its first call, --dump logs the layers after the "
    "last frame; "
    "run --seed N --layers: restarts the stage's random sequence with N; prints \"span <command>\" "
    "and the live layer names per finished span; "
    "run --fake-sound: the story's sounds come from a recording library whose sounds have their data "
    "at once; --sound-log (implies --fake-sound) prints its calls in order, \"create NAME CATEGORY\", "
    "\"volume NAME V SECONDS\", \"play NAME 0xFLAGS\", \"stop NAME SECONDS\", \"stopImmediately NAME\", "
    "\"suspend NAME\", \"resume NAME\", \"dump\"; "
    "run --trace-layer: \"<T> x <X>\" of layer NAME at each time T after its move started; "
    "run --switches: the system mode switches after each command's first call; "
    "run --trace-saves: the autosave moments on; \"save exslot K FILE\" per save and \"resume FILE "
    "line L\" when a called file's return resumes its caller; "
    "run --answer N: every select and dialog the story opens is answered N (0 yes or OK); "
    "run --trace-titles: the story play controller runs the titles; \"show KIND ROUTE TEXT\" per "
    "date or interlude title shown; "
    "shot: plays SCRIPT on a hidden GL window for F drawn frames and prints \"pixel X Y R G B\" of the "
    "stage and \"golden match\" against a PPM or PNG, --fade-ms prints \"fade T pixel X Y R G B\" at each time after "
    "a crossfade's start; "
    "position: the script position document a save stores; label: a save's position label; "
    "load: restores a script position over a data folder and prints \"landed <file> line <line>\"; "
    "shrine: the background name at a UTC time, the time word of local hours, \"digits N yen X\" of money "
    "amounts, the eased time of a power easing; shrine scene: the shrine scene headless, its buttons and "
    "money after S seconds and, with --end, its teardown and the next scene; "
    "dashes: the segments \"(text,count)\" of each TEXT split at em dashes, or \"none\"; "
    "shock, quake: a shock's shake offsets at each time, a quake's amplitudes; falldown-split: where a "
    "falling piece is cut for each random draw; flash: the flash layer's opacity at each elapsed time of "
    "a pulse; condition: the sixteen floats of the colour matrix one colour tag sets; "
    "glyphs: plays SCRIPT as run does and prints \"U+XXXX wN cHEX\" per special glyph its tags put "
    "(code point, width in cells, colour word); "
    "dashpath: \"<T> x <x> scale <z>\" of a dash along PATH on a layer at x 0 at each time after "
    "its start; "
    "hex: the colour attributes' hexadecimal reading of each TEXT, one number a line; "
    "flags: plays SCRIPT (ended by @s) for a second, optionally jumps back to LINE, and prints the "
    "queued notices and the companion, weapon, route and flowchart records",
    runKag};
// The constructor of this object does the registering during static initialisation. It stands
// below kKag because objects of one source file are initialised in the order of their definitions.
const RegisterCommand kRegisterKag(kKag);

// Works on a state manager of its own and prints what its layer set really holds, not the names it
// asked for. A layer that the manager or createLayer adds by itself therefore shows up in the
// listing too.
int runStage()
{
    using mirel::app::krkrz::KAGLayerStateBuilder;
    // A local object, not the stage of KAGService that shock, quake and dashpath draw on, so it
    // goes away with this function and needs no clearLayers() at the end.
    mirel::app::krkrz::KAGStateManager<KAGLayerStateBuilder> stage;
    for (const char* name : {"0", "1"}) {
        stage.layerSet()->createLayer(nullptr, mirel::app::krkrz::kPictureLayerKind, name);
    }
    for (const auto& layer : stage.layerSet()->layers()) {
        std::printf("%s %s %s\n", layer->name().c_str(), layer->isBack() ? "back" : "fore",
                    layer->isVisible() ? "visible" : "hidden");
    }
    // Starts without a trailing blank because each code brings its own leading one: codes A, B and
    // C give "free A B C", and an empty list would give just "free".
    std::string line = "free";
    for (const std::string& code : stage.getFreeLayerCodes(3)) {
        line += " " + code;
    }
    std::printf("%s\n", line.c_str());
    return kExitOk;
}

// Expects args[0] to be the word "colorkey", hence the start at 1. runKag calls it only with at
// least one name after that word, so there is always a line to print.
int runColorKey(const Arguments& args)
{
    for (std::size_t i = 1; i < args.size(); ++i) {
        // The result is printed as it comes: the word "none" is not put in here but has to come
        // from parseConditionKey. Calling c_str() inside the printf call keeps a temporary string
        // alive until the line is written.
        std::printf("%s\n", mirel::app::krkrz::KAGColorCondition::parseConditionKey(args[i].c_str()).c_str());
    }
    return kExitOk;
}

// The tests run from top to bottom and stop at the first match, so if two runners claimed the same
// word the earlier one would win. An optional in an if condition tests whether it holds a value,
// not what the value is; a runner that returns a zero exit code has therefore still answered, and
// the search ends there.
int runKag(const Arguments& args)
{
    // The size is compared before args[0] is read, so an empty argument list gets past this test
    // and the next without an out-of-range access. "stage" with a further word does not match and
    // moves on to the runners.
    if (args.size() == 1 && args[0] == "stage") {
        return runStage();
    }
    // "colorkey" without a name fails the size test, so it is treated like an unknown word and not
    // as a run that prints nothing.
    if (args.size() >= 2 && args[0] == "colorkey") {
        return runColorKey(args);
    }
    if (const std::optional<int> result = runKagLayerCommand(args)) {
        // kKag is private to this file, so a runner can only report a wrong command line as
        // kExitUsage; the usage text is added here. Other values pass through unchanged.
        return *result == kExitUsage ? usageError(kKag) : *result;
    }
    if (const std::optional<int> result = runKagFrameCommand(args)) {
        return *result == kExitUsage ? usageError(kKag) : *result;
    }
    // The result of this group and of the next four is returned as it stands. If one of them
    // returns kExitUsage, that value reaches the caller without usageError being called here.
    if (const std::optional<int> result = runKagScriptCommand(args)) {
        return *result;
    }
    if (const std::optional<int> result = runKagFlowCommand(args)) {
        return *result;
    }
    if (const std::optional<int> result = runKagStateCommand(args)) {
        return *result;
    }
    if (const std::optional<int> result = runKagServiceCommand(args)) {
        return *result;
    }
    if (const std::optional<int> result = runKagTextConfigCommand(args)) {
        return *result;
    }
    // From this group to the last one, kExitUsage is again answered with the usage text.
    if (const std::optional<int> result = runKagModuleCommand(args)) {
        return *result == kExitUsage ? usageError(kKag) : *result;
    }
    if (const std::optional<int> result = runKagRunCommand(args)) {
        return *result == kExitUsage ? usageError(kKag) : *result;
    }
    if (const std::optional<int> result = runKagShotCommand(args)) {
        return *result == kExitUsage ? usageError(kKag) : *result;
    }
    if (const std::optional<int> result = runKagPositionCommand(args)) {
        return *result == kExitUsage ? usageError(kKag) : *result;
    }
    if (const std::optional<int> result = runKagShrineCommand(args)) {
        return *result == kExitUsage ? usageError(kKag) : *result;
    }
    if (const std::optional<int> result = runKagDashesCommand(args)) {
        return *result == kExitUsage ? usageError(kKag) : *result;
    }
    // One runner takes two words, "shock" and "quake". It checks the first word before touching
    // the renderer or the shared stage, so offering it a foreign subcommand changes nothing.
    if (const std::optional<int> result = runKagEffectCommand(args)) {
        return *result == kExitUsage ? usageError(kKag) : *result;
    }
    if (const std::optional<int> result = runKagFalldownCommand(args)) {
        return *result == kExitUsage ? usageError(kKag) : *result;
    }
    if (const std::optional<int> result = runKagFlashCommand(args)) {
        return *result == kExitUsage ? usageError(kKag) : *result;
    }
    // Usage is the answer for a wrong argument count and also for a text in which no tag is found.
    // A tag without a handler gives kExitFailed instead, which passes through because the runner
    // has already written its own message.
    if (const std::optional<int> result = runKagConditionCommand(args)) {
        return *result == kExitUsage ? usageError(kKag) : *result;
    }
    if (const std::optional<int> result = runKagGlyphTagCommand(args)) {
        return *result == kExitUsage ? usageError(kKag) : *result;
    }
    // The word is compared whole, so "dashpath" is not taken by the "dashes" runner above. When
    // the dash draws nothing, kExitFailed comes back after a message on stderr and no usage text
    // follows.
    if (const std::optional<int> result = runKagDashCommand(args)) {
        return *result == kExitUsage ? usageError(kKag) : *result;
    }
    // Shares its source file with "dashes" but is a runner of its own, so it has to be offered the
    // arguments separately. The -1 it prints for a text without a leading digit is output, not an
    // exit code.
    if (const std::optional<int> result = runKagHexCommand(args)) {
        return *result == kExitUsage ? usageError(kKag) : *result;
    }
    if (const std::optional<int> result = runKagFlagsCommand(args)) {
        return *result == kExitUsage ? usageError(kKag) : *result;
    }
    // Reached with no arguments, with a word that no runner claims, and with "stage" or "colorkey"
    // when their argument count did not fit.
    return usageError(kKag);
}

} // namespace
} // namespace dvtool
