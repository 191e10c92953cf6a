// dvtool view: reads view definitions (the diagram editor's XML) as the
// view service does, and prints what came out of them.
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "Command.h"
#include "WholeFile.h"
#include "view_cmd.h"
#include "view_nav.h"
#include "view_pad.h"
#include "dravel/fw/diagram/Diagram.h"
#include "dravel/fw/view/ConfigData.h"
#include "dravel/fw/view/View.h"
#include "dravel/fw/view/ViewBuilder.h"

namespace dvtool {
namespace {

namespace diagram = dravel::fw::diagram;

// Declared ahead because kView stores this function's address, while its body needs kView for the
// usage error.
int runView(const Arguments& args);

// One usage text serves all five subcommands, so it has to change together with kSubcommands.
const Command kView{"view",
                    "dump FILE | tree FILE | nav FILE [--do STEPS] [--reload FILE2] | cmd TEXT | "
                    "pad ROOT FILE MENU TRACE",
                    "dump: prints each page's boxes (\"box ID X Y\", absolute) and links (\"link FROM TO DX DY\"); "
                    "tree: builds the views and prints each with its children (\"NAME: CHILD...\") and the "
                    "detail pages named by nodes (\"NAME detail DETAIL\"); "
                    "nav: loads a copy of FILE into a view service (\"load true|false\"), runs the comma-separated "
                    "STEPS push:NAME, change:NAME, pop with one frame each and prints \"stack A/B\" after each; "
                    "--reload writes FILE2 over the copy, reloads and prints the stack; "
                    "cmd: parses TEXT as a command (\"type N KIND=VALUE...\", 0 for an unknown kind, or \"refused\"); "
                    "pad: binds FILE's views to MENU of the GUI root ROOT, replays the pad frames of TRACE (JSON "
                    "lines: held, trigger, repeat) and prints \"focus NAME\" per focus record and \"cursor X Y\"",
                    runView};

// Prints -0 as 0: a direction's zero component keeps the sign of its source.
double printable(float value)
{
    // In IEEE arithmetic -0.0 + 0.0 gives +0.0 and other values stay as they are, so %g writes "0"
    // where it would have written "-0".
    return static_cast<double>(value) + 0.0;
}

// Writes a page's boxes in a first pass and its links in a second, so each link line comes after
// the box lines of its page. Nothing is printed unless the whole file has parsed.
int runDump(const Arguments& args)
{
    if (args.size() != 1) return usageError(kView);
    const std::optional<std::string> text = readWholeFile(args[0]);
    if (!text) return kExitFailed;
    diagram::RegexCache regexCache;
    const std::shared_ptr<diagram::Diagram> read = diagram::Diagram::parse(
        regexCache, text->data(), text->size(), [] { return std::make_shared<diagram::Diagram>(); });
    // A null result is the parser's refusal, while a readable diagram without pages prints nothing
    // and still succeeds.
    if (!read) return failure(args[0] + " was not read (not XML, or too many cells)");
    for (const std::shared_ptr<diagram::Page>& page : read->pages()) {
        std::printf("page %s\n", page->name().c_str());
        for (const diagram::Object* object : page->objects()) {
            const diagram::IntPoint at = object->absolutePosition();
            std::printf("box %s %d %d\n", object->id(), at.x, at.y);
        }
        for (const diagram::Object* object : page->objects()) {
            for (const diagram::Link& link : object->links()) {
                std::printf("link %s %s %g %g\n", object->id(), link.target->id(), printable(link.dx),
                            printable(link.dy));
            }
        }
    }
    return kExitOk;
}

// Builds all views first, then walks the tree's nodes twice: once for the child lines and once for
// the detail lines, so every detail line follows the last child line.
int runTree(const Arguments& args)
{
    namespace view = dravel::fw::view;
    if (args.size() != 1) return usageError(kView);
    const std::optional<std::string> text = readWholeFile(args[0]);
    if (!text) return kExitFailed;
    diagram::RegexCache regexCache;
    const std::shared_ptr<view::ConfigData> config = view::ConfigData::read(regexCache, text->data(), text->size());
    if (!config) return failure(args[0] + " was not read (not XML, or too many cells)");
    view::ViewBuilder::ViewTable views;
    view::ViewBuilder builder({}, views);
    builder.buildViews(*config);
    // Both loops below dereference the tree, so a definition without one has to stop here.
    if (!config->tree()) return failure(args[0] + " has no @views page");
    std::set<std::string> printed;
    for (const auto& node : config->tree()->nodes()) {
        // Nodes may share a label, and views are looked up by label, so repeats would print the
        // same line again. With nodes A, B, A the second insert of A reports false and the output
        // is one line for A and one for B.
        if (!printed.insert(node->label()).second) continue;
        std::printf("%s:", node->label());
        // The lookup depends on buildViews having entered a view under this node's label. The
        // children come from the built view, not from the node.
        for (const view::View* child : views.at(node->label())->children()) {
            std::printf(" %s", child->getName().c_str());
        }
        std::printf("\n");
    }
    // Labels are not filtered here: two nodes with the same label may name different details, and
    // each prints its own line. Nodes without the property are passed over.
    for (const auto& node : config->tree()->nodes()) {
        if (const char* detail = node->cell().findProperty("detail")) {
            std::printf("%s detail %s\n", node->label(), detail);
        }
    }
    return kExitOk;
}

// Pairs the word after "view" with its handler. Each handler gets only the arguments behind that
// word and checks their number itself.
struct ViewSubcommand {
    const char* name;
    int (*run)(const Arguments& args);
};

const ViewSubcommand kSubcommands[] = {
    {"dump", runDump}, {"tree", runTree}, {"nav", runViewNav}, {"cmd", runViewCmd}, {"pad", runViewPad},
};

int runView(const Arguments& args)
{
    if (args.empty()) return usageError(kView);
    for (const ViewSubcommand& subcommand : kSubcommands) {
        // Drops the subcommand's name before the call: "dump a.xml" reaches runDump as the single
        // argument "a.xml", which is why its size check asks for 1.
        if (args[0] == subcommand.name) return subcommand.run(Arguments(args.begin() + 1, args.end()));
    }
    return usageError(kView);
}

// Stands below kView because objects in one source file are initialized in the order they are
// defined.
const RegisterCommand kRegisterView{kView};

} // namespace
} // namespace dvtool
