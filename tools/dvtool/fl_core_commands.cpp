// dvtool fl: the Flash-style runtime's values from the command line: the
// number text, the text forms of errors, number vectors and points, each
// made through the runtime's own objects.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Command.h"
#include "NumberArgs.h"
#include "dravel/flcore/FLError_impl.h"
#include "dravel/flcore/FLPoint_impl.h"
#include "dravel/flcore/FLVector_impl.h"
#include "dravel/flcore/fl_shared_ptr.h"
#include "flcore/fl_error_message_list.h"

namespace dvtool {
namespace {

using dravel::fl::FLNumber;
using dravel::flcore::fl_make_shared;

// Builds runtime objects from command-line numbers or an error ID and prints the text each object
// gives for itself. The first argument selects the form. Errors branch off early to their own
// parser, because their arguments are not all numbers; for the other forms the remaining arguments
// are parsed as numbers first and the count is checked afterwards. A form that fits no branch ends
// in the usage error.
int runFl(const Arguments& args);

const Command kFl{"fl", "numtext NUMBER... | error ID | error --argument ID MESSAGE | vector NUMBER... | point X Y",
                  "prints the runtime's number text of each NUMBER, the text form of the error made from message "
                  "ID (or of an argument error with ID and MESSAGE), of a number vector, or of a point",
                  runFl};
const RegisterCommand registerFl(kFl);

// A whole text of strtod's forms; "inf", "nan" and values beyond the range
// (infinite or denormal) are numbers of the runtime too.
bool parseNumber(const std::string& text, FLNumber& number)
{
    char* end = nullptr;
    number = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0';
}

// Appends the arguments from first onwards and stops at the first that is not a number. With no
// arguments left it succeeds and adds nothing, so callers check the count themselves.
bool parseNumbers(const Arguments& args, std::size_t first, std::vector<FLNumber>& numbers)
{
    for (std::size_t i = first; i < args.size(); ++i) {
        FLNumber number = 0;
        if (!parseNumber(args[i], number)) return false;
        numbers.push_back(number);
    }
    return true;
}

int printNumberTexts(const std::vector<FLNumber>& numbers)
{
    std::string line;
    for (const FLNumber number : numbers) {
        if (!line.empty()) line += ' ';
        line += dravel::fl::numberText(number);
    }
    std::printf("%s\n", line.c_str());
    return kExitOk;
}

int printTableError(std::int32_t id)
{
    // The binary search relies on the list being sorted by ascending id. It returns the first
    // entry whose id is not below the one asked for.
    const auto found = std::lower_bound(
        dravel::flcore::kFlErrorMessageList.begin(), dravel::flcore::kFlErrorMessageList.end(), id,
        [](const dravel::flcore::fl_error_message* entry, std::int32_t key) { return entry->id < key; });
    // A missing id lands on the next larger entry or on the end: in a list with 1 and 5, asking
    // for 3 finds 5. The end is tested first because it must not be dereferenced.
    if (found == dravel::flcore::kFlErrorMessageList.end() || (*found)->id != id) {
        std::printf("no entry %d\n", id);
        return kExitFailed;
    }
    // The list holds pointers, so the first star reaches the pointer and the second the entry.
    std::printf("%s\n", fl_make_shared<dravel::fl::FLError_impl>(**found)->toString().text().c_str());
    return kExitOk;
}

// A two-argument call is an ID from the message list. If that ID does not parse, the call also
// fails the count test of the longer form and ends in the usage error.
int runError(const Arguments& args)
{
    std::int32_t id = 0;
    if (args.size() == 2 && parseInt32(args[1], INT32_MIN, INT32_MAX, id)) return printTableError(id);
    if (args.size() != 4 || args[1] != "--argument" || !parseInt32(args[2], INT32_MIN, INT32_MAX, id)) {
        return usageError(kFl);
    }
    // The constructor takes the message before the ID, the reverse of the order on the command
    // line.
    const auto error = fl_make_shared<dravel::fl::FLArgumentError_impl>(dravel::fl::FLString(args[3]), id);
    std::printf("%s\n", error->toString().text().c_str());
    return kExitOk;
}

int runFl(const Arguments& args)
{
    std::vector<FLNumber> numbers;
    if (args.empty()) return usageError(kFl);
    if (args[0] == "error") return runError(args);
    if (!parseNumbers(args, 1, numbers)) return usageError(kFl);
    // At least one number is required here and exactly two for a point, whereas a vector may be
    // empty.
    if (args[0] == "numtext" && !numbers.empty()) return printNumberTexts(numbers);
    if (args[0] == "vector") {
        const auto vector = fl_make_shared<dravel::fl::FLVector_impl<FLNumber>>();
        for (const FLNumber number : numbers) vector->push(number);
        std::printf("%s\n", vector->toString().text().c_str());
        return kExitOk;
    }
    if (args[0] == "point" && numbers.size() == 2) {
        const auto point = fl_make_shared<dravel::fl::flash::geom::FLPoint_impl>();
        point->x = numbers[0];
        point->y = numbers[1];
        std::printf("%s\n", point->toString().text().c_str());
        return kExitOk;
    }
    return usageError(kFl);
}

} // namespace
} // namespace dvtool
