#pragma once
// Dialog sequences: a confirmation registered with its message key and three
// callbacks, then polled once a frame until it has been answered. The game
// frame installs the one instance at its start; the polls step the
// sequence's dialog of the game menu module.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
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

    // Makes `instance` the process's one; the previous instance goes with
    // every sequence it held.
    static void setInstance(std::unique_ptr<MenuDialogUtil> instance);

    // The id of the new sequence: ids count from 1 over the process and are
    // never reused. The close callable is only kept; no poll calls it.
    static std::int32_t add(const std::string& messageKey, OpenCallback onOpen, ResultCallback onResult,
                            CloseCallback onClose);
    // 0 running, 1 yes (or OK) in this call, 2 no in this call, 3 an id no
    // sequence has (logged), 4 answered earlier.
    static std::int32_t updateYesNo(std::int32_t id);
    static std::int32_t updateOk(std::int32_t id);
    static std::int32_t updateQuickLoad(std::int32_t id);
    // Forgets the sequence; an unknown id changes nothing.
    static void remove(std::int32_t id);

private:
    struct Sequence {
        std::string messageKey;
        OpenCallback onOpen;
        ResultCallback onResult;
        CloseCallback onClose;
        std::int32_t step = 0;
        std::int32_t windowId = 0;
    };
    enum class Kind { YesNo, Ok, QuickLoad };

    static std::int32_t update(std::int32_t id, Kind kind, std::int32_t line);

    std::map<std::int32_t, Sequence> sequences_;
};

} // namespace mirel::app::menu
