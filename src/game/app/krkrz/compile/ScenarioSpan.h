#pragma once
// The timeline span of one KAG command: which command, on which script line,
// and how long it plays. The class follows the command type (the KAG
// service's command-type map); the special commands live in `kscmd`.
#include <cstdint>
#include <memory>
#include <string_view>

#include "dravel/fw/timeline/TlSpanContainer.h"

namespace mirel::app::krkrz {

struct ScenarioData;

class ScenarioSpan : public dravel::fw::timeline::TlSpan {
public:
    // The class that plays commands of `type`: a plain span for every type
    // without a class of its own, 0 (an unmapped tag) included. Made
    // through `allocator` (a track's; by default on the heap).
    static std::shared_ptr<ScenarioSpan> create(
        std::uint8_t type, std::shared_ptr<ScenarioData> data, std::int32_t line,
        const dravel::fw::timeline::TlRecordAllocator& allocator = dravel::fw::timeline::TlRecordAllocator());

    ScenarioSpan(std::uint8_t type, std::shared_ptr<ScenarioData> data, std::int32_t line);
    std::int64_t duration() const override { return 0; }
    // Line minus the other's line: commands on one line compare equal.
    int compare(const dravel::fw::timeline::TlSpan& other) const override;

    const std::shared_ptr<ScenarioData>& data() const { return data_; }
    // 0-based script line.
    std::int32_t line() const { return line_; }
    std::uint8_t type() const { return type_; }

    ScenarioSpan* prevSpan() const { return static_cast<ScenarioSpan*>(prev()); }
    ScenarioSpan* nextSpan() const { return static_cast<ScenarioSpan*>(next()); }

    // True when the "label" parameter contains "page" (case-sensitive): the
    // scripts name their page labels page followed by a number.
    bool isPageLabel() const;

private:
    std::shared_ptr<ScenarioData> data_;
    std::int32_t line_;
    std::uint8_t type_;
};

// A span whose duration is worked out at the first request and then kept.
class DurationCachedCommand : public ScenarioSpan {
public:
    using ScenarioSpan::ScenarioSpan;

    std::int64_t duration() const final;

protected:
    virtual std::int64_t computeDuration() const = 0;

private:
    mutable std::int64_t duration_ = 0;
    mutable bool cached_ = false;
};

// The "time" parameter read like atoi: leading blanks, an optional sign, then
// digits up to the first other byte; no digits or no parameter give 0.
std::int64_t timeParameter(const ScenarioSpan& span);

// Parenthesised groups in `text`: each '(' with a ')' after it counts once and
// the scan goes on past that ')'; an unclosed '(' ends the scan.
std::int64_t countPointGroups(std::string_view text);

namespace kscmd {

class Label : public ScenarioSpan {
public:
    using ScenarioSpan::ScenarioSpan;
};

class Text : public ScenarioSpan {
public:
    using ScenarioSpan::ScenarioSpan;

    // The display time of the "text" parameter on the current text layer,
    // worked out at every call so that it follows the text speed.
    std::int64_t duration() const override;
};

class Call : public ScenarioSpan {
public:
    using ScenarioSpan::ScenarioSpan;
};

// Timed stage commands: the "time" parameter, unclamped.
class HasTime : public DurationCachedCommand {
public:
    using DurationCachedCommand::DurationCachedCommand;

protected:
    std::int64_t computeDuration() const override { return timeParameter(*this); }
};

// "time" times the point groups of "path", else of "affine"; "time" alone
// when neither is given.
class Move : public DurationCachedCommand {
public:
    using DurationCachedCommand::DurationCachedCommand;

protected:
    std::int64_t computeDuration() const override;
};

} // namespace kscmd
} // namespace mirel::app::krkrz
