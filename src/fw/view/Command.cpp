/*
 * Turns a command text of the form name:kind=value,kind=value into a typed Command and reads its
 * parameters back. Command::create cuts the text with splitCommandText at each separator in turn
 * and translates the names through the builder's System, where 0 means unknown. An unknown command
 * name fails the whole command, while a bad parameter costs no more than itself. Later, readNumber
 * goes through findParameter and parses the stored text at each call.
 */
#include "dravel/fw/view/Command.h"

#include <cstdio>

#include "CommandText.h"
#include "dravel/fw/view/System.h"
#include "dravel/fw/view/ViewBuilder.h"
#include "dravel/fw/view/ViewLog.h"

namespace dravel::fw::view {
namespace {

// The pieces are views without a closing NUL, so "%.*s" needs their length, and as an int.
int printLength(std::string_view text)
{
    return static_cast<int>(text.size());
}

} // namespace

std::shared_ptr<Command> Command::create(const ViewBuilder& builder, std::string_view text)
{
    const System& system = builder.vocabulary();
    // Text after a second ":" is not read.
    const std::vector<std::string_view> parts = splitCommandText(text, kNameSeparator);
    auto command = std::make_shared<Command>();
    const std::string_view name = parts.empty() ? std::string_view() : parts[0];
    // An empty name is no failure: the command comes back with its type unset and no parameters.
    if (name.empty()) {
        return command;
    }
    const std::uint8_t type = system.parseCommandType(name.data(), name.size());
    if (type == 0) {
        ViewLog::print("コマンド \"%.*s\" は未定義です。", printLength(name), name.data());
        const std::string whole(text);
        ViewLog::print("コマンド \"%s\" のロードに失敗しました。", whole.c_str());
        return nullptr;
    }
    command->type_ = static_cast<CommandType>(type);
    if (parts.size() < 2) {
        return command;
    }
    for (const std::string_view piece : splitCommandText(parts[1], kListSeparator)) {
        // For "k=1, m" the pieces are "k=1" and "m". A known k is stored with "1"; a known m has
        // no value and is logged and dropped; an unknown m is stored as kind 0 with the text "m".
        const std::vector<std::string_view> kindAndValue = splitCommandText(piece, kValueSeparator);
        const std::string_view kindName = kindAndValue.empty() ? std::string_view() : kindAndValue[0];
        const std::uint8_t kind = system.parseParameterKind(kindName.data(), kindName.size());
        if (kind == 0) {
            // An unknown kind keeps its text as the value.
            command->parameters_.push_back({0, std::string(kindName)});
        } else if (kindAndValue.size() < 2) {
            ViewLog::print("パラメータ \"%.*s\" のロードに失敗しました。 ", printLength(piece), piece.data());
        } else {
            command->parameters_.push_back({kind, std::string(kindAndValue[1])});
        }
    }
    return command;
}

// The first match wins. The pointer leads into this command's own list, so it must not outlive the
// command.
const CommandParameter* Command::findParameter(ParameterKind kind) const
{
    for (const CommandParameter& parameter : parameters_) {
        if (parameter.kind == static_cast<std::uint8_t>(kind)) {
            return &parameter;
        }
    }
    return nullptr;
}

bool Command::readNumber(ParameterKind kind, int& number) const
{
    const CommandParameter* parameter = findParameter(kind);
    // A leading number is enough: "12px" reads as 12. If the parameter is absent or starts with no
    // number, `number` keeps the caller's value.
    return parameter != nullptr && std::sscanf(parameter->value.c_str(), "%d", &number) == 1;
}

} // namespace dravel::fw::view
