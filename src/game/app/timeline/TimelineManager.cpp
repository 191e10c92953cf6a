/*
 * Turns a list of passed scenario names into shared records and keeps a window over them, paged by
 * date. buildData fills the records and resets the window; paging afterwards shifts only the two
 * indices todayStart_ and current_. Summaries start as labels and are looked up and wrapped on
 * demand, once per record. The measure node therefore has to be set before the first summary is
 * fetched, because a later change of width does not reach text already laid out.
 */
#include "game/app/timeline/TimelineManager.h"

#include <algorithm>

#include "game/app/gamedata/GameDataUtil.h"
#include "game/app/gamedata/GameNames.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/base/KagStageValues.h"
#include "game/app/krkrz/base/ScopeTimer.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/text/TextUtil.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiTextNode.h"

namespace mirel::app::timeline {

namespace {

std::string localisedDate(const char* label)
{
    const auto row = gamedata::GameDataUtil::findUistring(label);
    // Without a table row the label itself stands in, so findLastChangeIndex still has a date to
    // compare.
    return row != nullptr ? row->string() : label;
}

std::string localisedTitle(const char* label)
{
    gamedata::ResidentEpk* resident = gamedata::ResidentEpk::instance();
    const auto row = resident != nullptr ? resident->findScriptText(label, nullptr) : nullptr;
    return row != nullptr ? row->text() : label;
}

std::string runningScenarioName()
{
    const auto scenario = krkrz::Kag::runningScenario();
    // With no running scenario the name is empty; buildData falls back to the last record when
    // nothing matches it.
    return scenario != nullptr ? scenario->ksname() : std::string();
}

bool isEndingScenario(const std::string& name)
{
    return krkrz::KAGConfig::listContains("scenario_epilogue", name.c_str()) ||
           krkrz::KAGConfig::listContains("scenario_brummel", name.c_str());
}

} // namespace

TimelineManager::TimelineManager() = default;

TimelineManager::DataPtr TimelineManager::makeRecord(const dravel::epk::autogen::TIMELINE_DATA& row) const
{
    auto record = std::make_shared<Data>();
    record->ksfile = row.ksfile();
    record->textfile = row.textfile();
    record->date = localisedDate(row.date());
    record->title = localisedTitle(row.title());
    // Only the label is copied here; laidOut stays 0, so setMessageData replaces it when the
    // summary is first needed.
    record->text = row.text();
    record->thumbnail = row.thumbnail();
    record->route = row.route();
    record->status = row.status();
    return record;
}

void TimelineManager::buildData(const std::vector<std::string>& scenarioNames)
{
    buildData(scenarioNames, runningScenarioName());
}

void TimelineManager::buildData(const std::vector<std::string>& scenarioNames, std::string_view current)
{
    todayStart_ = 0;
    current_ = -1;
    currentCopy_ = -1;
    ending_ = 0;
    records_.clear();
    const std::string_view yunnEpilogue =
        gamedata::GameNames::heroineRoutes()[gamedata::GameNames::kRouteYunn].epilogue;
    std::string lastDate;
    for (const std::string& name : scenarioNames) {
        // In a list of two or more names, those containing this epilogue's name get no record; a
        // list of one name keeps it.
        if (scenarioNames.size() >= 2 && name.find(yunnEpilogue) != std::string::npos) {
            continue;
        }
        const Row found = index_.findByScenarioFile(name);
        if (!found) {
            continue;
        }
        const auto& row = *found;
        const int count = static_cast<int>(records_.size());
        // The indices move only until the current scene turns up; later scenes are still recorded.
        // With dates A, A, B, B and the third scene current, todayStart_ and current_ both end at
        // 2.
        if (current_ == -1) {
            if (name == current) {
                current_ = currentCopy_ = count;
            }
            if (row.date() != lastDate) {
                lastDate = row.date();
                todayStart_ = count;
            }
        }
        records_.push_back(makeRecord(row));
    }
    if (records_.empty()) {
        return;
    }
    // The last name given decides, even if it got no record itself, as long as the list produced
    // some record.
    if (isEndingScenario(scenarioNames.back())) {
        ending_ = 1;
    }
    // The current scene got no record, so the last one stands in. todayStart_ already marks the
    // last date group, because the loop kept updating it to the end.
    if (current_ == -1) {
        current_ = currentCopy_ = static_cast<int>(records_.size()) - 1;
    }
}

void TimelineManager::setMeasureNode(tvn::gui::GuiNode* node, float minimumWidth)
{
    measureNode_ = node;
    tvn::gui::IGuiTextNode* text = node != nullptr ? node->asTextFace() : nullptr;
    if (text == nullptr) {
        wrapWidth_ = 0.0f;
        return;
    }
    text->setText(" ");
    const auto& size = node->getSize();
    // A node 400 wide gives 388 after the inset; with a minimum of 390 the result is 390.
    wrapWidth_ = std::max(size[0] - kMeasureInset, minimumWidth);
    wrapHeight_ = size[1];
}

void TimelineManager::setMessageData(Data& record)
{
    if (record.laidOut != 0) {
        return;
    }
    const krkrz::ScopeTimer timer("<TimelineManager::setMessageData> %g ms", 1000.0, 1.0);
    // Marked before the lookup, so a label without a row is blanked once and not searched for
    // again. A second pass would also mistake the wrapped text for a label.
    record.laidOut = 1;
    const gamedata::ResidentEpk* resident = gamedata::ResidentEpk::instance();
    const auto row = resident != nullptr ? resident->packs().staticText.findByLabel(record.text) : nullptr;
    if (row == nullptr) {
        record.text.clear();
        return;
    }
    tvn::gui::IGuiTextNode* text = measureNode_ != nullptr ? measureNode_->asTextFace() : nullptr;
    record.text = text::TextUtil::wrapText(row->text(), text, wrapWidth_, wrapHeight_, 0.0f, nullptr);
}

TimelineManager::DataPtr TimelineManager::getData(int index)
{
    if (!inRange(index)) {
        return empty_;
    }
    DataPtr record = records_[static_cast<std::size_t>(index)];
    setMessageData(*record);
    return record;
}

TimelineManager::DataPtr TimelineManager::getTodayData(int index, bool force)
{
    const krkrz::ScopeTimer timer("<TimelineManager::getTodayData> %g ms", 1000.0, 1.0);
    // Added in 64 bits, so a large index cannot overflow int before the range test.
    const long long at = static_cast<long long>(todayStart_) + index;
    if (force || !inRange(at)) {
        return inRange(at) ? getData(static_cast<int>(at)) : empty_;
    }
    // The text of this record may still be the raw label; only the forced path through getData
    // lays it out.
    return records_[static_cast<std::size_t>(at)];
}

bool TimelineManager::getDataByName(Data& out, const char* label)
{
    const auto row = gamedata::GameDataUtil::findTimelineData(label);
    if (row == nullptr) {
        return false;
    }
    // The fresh record has laidOut 0, so the assignment also resets that mark in a reused Data and
    // the layout below runs.
    out = *makeRecord(*row);
    setMessageData(out);
    return true;
}

int TimelineManager::findLastChangeIndex()
{
    if (todayStart_ < 0 || !inRange(todayStart_)) {
        return -1;
    }
    const std::string& today = records_[static_cast<std::size_t>(todayStart_)]->date;
    int last = todayStart_ - 1;
    // Steps back over scenes sharing the shown date, which matters when showGroupAt has put
    // todayStart_ inside a group.
    while (last >= 0 && records_[static_cast<std::size_t>(last)]->date == today) {
        --last;
    }
    if (last < 0) {
        return -1;
    }
    const std::string& previous = records_[static_cast<std::size_t>(last)]->date;
    int first = last;
    // With dates A, A, B, B, C and todayStart_ 4, last is 3 and first becomes 2. The next call
    // gives 1 and 0, and the one after returns -1.
    while (first > 0 && records_[static_cast<std::size_t>(first - 1)]->date == previous) {
        --first;
    }
    current_ = last;
    todayStart_ = first;
    return last;
}

void TimelineManager::showGroupAt(int index)
{
    // Stored as given; getTodayData and findLastChangeIndex test the range when they use it.
    todayStart_ = index;
    current_ = index;
}

} // namespace mirel::app::timeline
