#pragma once
// Dialog sequences: a system dialog registered with its message key and
// three callbacks, then polled until it has been answered.
//
// Stand-in: the system menus' dialog sequences plug in here. A sequence
// opens its dialog object (`MenuApi`) at its first poll, so the poll decides
// whether it asks yes or no or only shows OK.
#include <cstdint>
#include <functional>
#include <string>

namespace mirel::app::menu {

class MenuDialogUtil {
public:
    // Answers of the polls.
    static constexpr std::int32_t kRunning = 0;
    static constexpr std::int32_t kYes = 1;
    static constexpr std::int32_t kNo = 2;
    static constexpr std::int32_t kUnknown = 3;
    static constexpr std::int32_t kFinished = 4;

    using OpenCallback = std::function<void()>;
    using ResultCallback = std::function<void(bool yes)>;
    using CloseCallback = std::function<void()>;

    // The id of the new sequence (never 0).
    static std::int32_t add(const std::string& messageKey, OpenCallback onOpen, ResultCallback onResult,
                            CloseCallback onClose);
    // 0 running, 1 yes (or the OK dialog closed), 2 no, 3 an id it does not
    // hold, 4 already answered. The quick-load sequence asks yes or no.
    static std::int32_t updateYesNo(std::int32_t id);
    static std::int32_t updateOk(std::int32_t id);
    static std::int32_t updateQuickLoad(std::int32_t id);
    // Forgets the sequence and closes its dialog if still open.
    static void remove(std::int32_t id);
    // Forgets every sequence (the tests' reset).
    static void clear();
};

} // namespace mirel::app::menu
