// dvtool system bootlogo: the pictures the boot logo would show, read from a
// "bootlogo.conf" as the loader thread reads it, with the pictures' names
// taken below the file's own folder. Prints "ORIENTATION INDEX NAME" for each
// picture that reads and decodes; nothing outside the release environment.
#include <cstdio>
#include <filesystem>
#include <string>

#include "Command.h"
#include "dravel/fw/config/ConfigFile.h"
#include "fw/frame/logo/BootLogoConfig.h"
#include "fw/frame/logo/BootLogoDecode.h"

namespace dvtool {
namespace {

int runBootLogo(const Arguments& args);

const Command kBootLogo{"system bootlogo", "FILE [--env NAME] [--lang CODE]",
                        "lists the boot logo's pictures of FILE for the server environment NAME (default dev: "
                        "none) and the language CODE (default jp): landscape then portrait, one \"h|v INDEX "
                        "NAME\" line each that reads and decodes, the names below FILE's folder",
                        runBootLogo};
const RegisterCommand kRegisterBootLogo(kBootLogo);

int runBootLogo(const Arguments& args)
{
    if (args.empty() || args.size() % 2 != 1) {
        return usageError(kBootLogo);
    }
    std::string environment = "dev";
    std::string language = "jp";
    for (std::size_t i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--env") {
            environment = args[i + 1];
        } else if (args[i] == "--lang") {
            language = args[i + 1];
        } else {
            return usageError(kBootLogo);
        }
    }
    const std::filesystem::path file = std::filesystem::absolute(args[0]);
    dravel::fw::util::ConfigFile config("bootlogo");
    config.setPath(file.string());
    if (!config.load()) {
        return failure("cannot read " + args[0]);
    }
    if (environment != "rel") {
        return kExitOk;
    }
    const std::string folder = file.parent_path().string();
    for (const auto& picture : dravel::fw::frame::logo::listBootLogoPictures(config, language)) {
        if (dravel::fw::frame::logo::decodeBootLogoPicture(folder, picture)) {
            std::printf("%c %02d %s\n", picture.orientation, picture.index, picture.name.c_str());
        }
    }
    return kExitOk;
}

} // namespace
} // namespace dvtool
