// The view log line: its prefix, the object path, the warning level, the cut
// at the line size, and names holding "%" written as text.
#include "dravel/fw/view/ViewLog.h"

#include <gtest/gtest.h>

#include <string>

#include "CapturingSink.h"
#include "ViewTestXml.h"
#include "dravel/fw/view/Object.h"

namespace dravel::fw::view {
namespace {

class NamedObject : public Object {
public:
    explicit NamedObject(std::string name, Object* parent = nullptr) : name_(std::move(name)), parent_(parent) {}
    const std::string& getName() const override { return name_; }
    Object* getParent() const override { return parent_; }
    CommandResult dispatchInput(Service&, View&, const FvInputValue&, FvFocus*) override { return {}; }

private:
    std::string name_;
    Object* parent_;
};

// The one line captured, checked to be a warning.
std::string onlyWarning(const test::CapturingSink& sink)
{
    const auto entries = sink.entries();
    EXPECT_EQ(entries.size(), 1u);
    if (entries.size() != 1) return {};
    EXPECT_EQ(entries[0].level, orlet::OlLogLevel::Warn);
    return entries[0].text;
}

TEST(ViewLog, PercentInNameIsText)
{
    test::CapturingSink sink;
    NamedObject view("%s%n");
    NamedObject frame("100%", &view);
    ViewLog::printFor(&frame, "count %d", 3);
    EXPECT_EQ(onlyWarning(sink), "[tvnview:/%s%n/100%] count 3");
}

TEST(ViewLog, NoViewsPageLine)
{
    test::CapturingSink sink;
    const auto table = test::viewxml::buildViews(
        test::viewxml::document({test::viewxml::page("menu@view", test::viewxml::box("f", "main@frame"))}));
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(onlyWarning(sink), "[tvnview] ページ @views のロードに失敗しています。");
}

TEST(ViewLog, PrefixPathAndCut)
{
    NamedObject view("title");
    NamedObject frame("main", &view);
    NamedObject layer("base", &frame);
    struct Case {
        const Object* object;
        std::string expected;
    };
    const Case cases[] = {
        {nullptr, "[tvnview] 3"},
        {&view, "[tvnview:/title] 3"},
        {&layer, "[tvnview:/title/main/base] 3"},
    };
    for (const Case& c : cases) {
        test::CapturingSink sink;
        ViewLog::printFor(c.object, "%d", 3);
        EXPECT_EQ(onlyWarning(sink), c.expected);
    }
    {
        test::CapturingSink sink;
        ViewLog::print("%d", 3);
        EXPECT_EQ(onlyWarning(sink), "[tvnview] 3");
    }
    {
        // The message is cut at the line's end.
        test::CapturingSink sink;
        const std::string longText(2000, 'x');
        ViewLog::printFor(&layer, "%s", longText.c_str());
        const std::string prefix = "[tvnview:/title/main/base] ";
        EXPECT_EQ(onlyWarning(sink), prefix + std::string(ViewLog::kLineSize - 1 - prefix.size(), 'x'));
    }
    {
        // A path that does not fit leaves the plain prefix.
        test::CapturingSink sink;
        NamedObject huge(std::string(600, 'n'), &view);
        ViewLog::printFor(&huge, "message");
        EXPECT_EQ(onlyWarning(sink), "[tvnview] message");
    }
}

} // namespace
} // namespace dravel::fw::view
