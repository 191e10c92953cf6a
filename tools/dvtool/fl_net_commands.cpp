// dvtool fl urlvars: query texts decoded as the runtime's URL variables, each
// printed in its text form (pairs in key order), or the runtime error that
// stops the decoding.
#include <cstdio>
#include <string>

#include "Command.h"
#include "dravel/flcore/FLError_impl.h"
#include "dravel/flcore/FLURLVariables_impl.h"
#include "dravel/flcore/fl_net_controller.h"
#include "dravel/flcore/fl_shared_ptr.h"

namespace dvtool {
namespace {

int runFlUrlVars(const Arguments& args);

const Command kFlUrlVars{"fl urlvars", "QUERY...",
                         "prints each QUERY decoded as URL variables and joined again in key order, or the error "
                         "that refuses it",
                         runFlUrlVars};
const RegisterCommand registerFlUrlVars(kFlUrlVars);

int runFlUrlVars(const Arguments& args)
{
    using dravel::fl::FLString;
    using dravel::flcore::fl_net_controller;
    if (args.empty()) return usageError(kFlUrlVars);
    fl_net_controller::initialize();
    int status = kExitOk;
    for (const std::string& query : args) {
        try {
            const auto variables =
                dravel::flcore::fl_make_shared<dravel::fl::flash::net::FLURLVariables_impl>(FLString(query));
            std::printf("%s\n", variables->toString().textForm().c_str());
        } catch (const dravel::flcore::fl_shared_ptr<dravel::fl::FLError_impl>& error) {
            std::printf("%s\n", error ? error->toString().text().c_str() : "null");
            status = kExitFailed;
            break;
        }
    }
    fl_net_controller::finalize();
    return status;
}

} // namespace
} // namespace dvtool
