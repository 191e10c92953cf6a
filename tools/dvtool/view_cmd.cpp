/*
 * Parses one command text against a System's vocabulary and prints the type and parameters that
 * came out. The view table stays empty because no view is built; the builder is there only to hand
 * the vocabulary to the parser. The same System then turns parameter kinds back into names for the
 * output.
 */
#include "view_cmd.h"

#include <cstdio>
#include <memory>

#include "dravel/fw/view/Command.h"
#include "dravel/fw/view/System.h"
#include "dravel/fw/view/View.h"
#include "dravel/fw/view/ViewBuilder.h"

namespace dvtool {

// Prints "type N" and "KIND=VALUE" per parameter (the kind's name, or 0 for
// an unknown kind), or "refused".
int runViewCmd(const Arguments& args)
{
    namespace view = dravel::fw::view;
    if (args.size() != 1) return failure("usage: view cmd TEXT");
    attachStderrSink();
    const view::System vocabulary;
    view::ViewBuilder::ViewTable views;
    const view::ViewBuilder builder({}, views, &vocabulary);
    const std::shared_ptr<view::Command> command = view::Command::create(builder, args[0]);
    if (command == nullptr) {
        std::printf("refused\n");
        return kExitFailed;
    }
    std::printf("type %d", static_cast<int>(command->type()));
    for (const view::CommandParameter& parameter : command->parameters()) {
        const char* kind = vocabulary.parameterKindName(parameter.kind);
        // Kind 0 is tested as well as the name, so it prints as 0 even if the vocabulary has a
        // name for it, and a null name never reaches %s.
        if (parameter.kind == 0 || kind == nullptr) {
            std::printf(" 0=%s", parameter.value.c_str());
        } else {
            std::printf(" %s=%s", kind, parameter.value.c_str());
        }
    }
    std::printf("\n");
    return kExitOk;
}

} // namespace dvtool
