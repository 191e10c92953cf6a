#pragma once
// One command of a view definition: a command type and its parameters, made
// from a property value such as "ChangeView : view = title".
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dravel/fw/view/ViewTypes.h"

namespace dravel::fw::view {

class ViewBuilder;

struct CommandParameter {
    // A ParameterKind of the System's table; 0 for an unknown kind.
    std::uint8_t kind = 0;
    std::string value;
};

class Command {
public:
    // Null (after its log lines) when the name is not a known command type
    // other than None; an empty name gives a None command. Parameters whose
    // kind is known but has no value are logged and left out.
    static std::shared_ptr<Command> create(const ViewBuilder& builder, std::string_view text);

    CommandType type() const { return type_; }
    const std::vector<CommandParameter>& parameters() const { return parameters_; }
    // The first parameter of that kind, or null.
    const CommandParameter* findParameter(ParameterKind kind) const;
    // The first parameter of that kind read as a decimal ("%d"); false when
    // there is none or it starts without a number.
    bool readNumber(ParameterKind kind, int& number) const;

private:
    std::vector<CommandParameter> parameters_;
    CommandType type_ = CommandType::None;
};

} // namespace dravel::fw::view
