// input_probe --press KEY[+KEY...]
// Creates and initialises the engine Input, makes its default key actions the
// current table as a game's key map would, presses the named keys for one
// update and prints the numbers of the actions that triggered:
// "triggered: 6", "triggered: 4,14", or "triggered: -" for none.
// Key names are listed in KeyNames.cpp. Exit 2 for a usage error or an
// unknown key name.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "KeyNames.h"
#include "dravel/fw/input/Input.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

int usage(const std::string& message)
{
    std::fprintf(stderr, "input_probe: %s\nusage: input_probe --press KEY[+KEY...]\n", message.c_str());
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || std::string_view(argv[1]) != "--press") {
        return usage("expected --press KEYS");
    }
    std::vector<int> codes;
    const std::string_view keys = argv[2];
    std::size_t start = 0;
    while (true) {
        const std::size_t plus = keys.find('+', start);
        const std::string_view name = keys.substr(start, plus == std::string_view::npos ? plus : plus - start);
        const std::optional<int> code = input_probe::keyCode(name);
        if (!code) {
            return usage("unknown key name '" + std::string(name) + "'");
        }
        codes.push_back(*code);
        if (plus == std::string_view::npos) {
            break;
        }
        start = plus + 1;
    }

    using dravel::fw::input::Input;
    Input* input = Input::createInstance();
    input->initialize();
    input->setActionTable(input->ownActionTable());
    for (int code : codes) {
        if (!input->keyboard().queueKey(static_cast<uint8_t>(code), true)) {
            Input::destroyInstance();
            return usage("too many keys");
        }
    }
    input->update(kFrame);

    std::string triggered;
    for (int n = 0; n < static_cast<int>(input->actionTable().size()); ++n) {
        if (input->isActionTrigger(n) != 0) {
            triggered += (triggered.empty() ? "" : ",") + std::to_string(n);
        }
    }
    Input::destroyInstance();
    std::printf("triggered: %s\n", triggered.empty() ? "-" : triggered.c_str());
    return 0;
}
