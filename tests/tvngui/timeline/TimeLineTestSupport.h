#pragma once
// Timelines for tests: `TimeLine` XML built from short pieces (list type names
// forged to the kinds' keys), loaded through in-memory files; a node that
// records every setter a key calls; a behaviour that records what its
// timeline tells it; an effect that records its calls.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../GutTestFiles.h"
#include "../../../tvngui/src/timeline/AnimationNodeKeys.h"
#include "../../../tvngui/src/timeline/GuiEffect.h"
#include "tvn/gui/GuiNode.h"
#include "../../../tvngui/src/gut/GutDocument.h"
#include "tvn/gui/IGuiAnimationBehavior.h"
#include "tvn/gui/NodeTimeLine.h"
#include "../../../tvngui/src/node/TextNode.h"

namespace dravel::test {

// The "xsi:type" keys of the seven kinds.
enum TrackType : std::uint32_t {
    kLabelType = 0x0AB7072Fu,
    kMessageType = 0xB26E7168u,
    kTransformType = 0x9A03C9AFu,
    kColorType = 0x43D437A3u,
    kAlphaType = 0xB481CCC2u,
    kChipIndexType = 0x212D95AAu,
    kTextColorType = 0xF9500AD0u,
};

inline std::string xmlKey(const std::string& frame, const std::string& values)
{
    return "<AnimationKey><Frame>" + frame + "</Frame>" + values + "</AnimationKey>";
}

inline std::string xmlLabel(int frame, const std::string& type, const std::string& label,
                            const std::string& jumpLabel = {})
{
    std::string values = "<LabelType>" + type + "</LabelType><Label>" + label + "</Label>";
    if (!jumpLabel.empty()) {
        values += "<JumpLabel>" + jumpLabel + "</JumpLabel>";
    }
    return xmlKey(std::to_string(frame), values);
}

inline std::string xmlAlpha(int frame, float alpha, const std::string& interpolation = "Linear")
{
    char value[32];
    std::snprintf(value, sizeof value, "%g", alpha);
    return xmlKey(std::to_string(frame),
                  "<InterpolationType>" + interpolation + "</InterpolationType><Alpha>" + value + "</Alpha>");
}

// A list element with the given attribute text (e.g. xsi:type="...").
inline std::string xmlListWith(const std::string& attributes, const std::vector<std::string>& keys)
{
    std::string xml = "<AnimationKeyFrameListBase " + attributes + "><Keys>";
    for (const std::string& key : keys) {
        xml += key;
    }
    return xml + "</Keys></AnimationKeyFrameListBase>";
}

// A list whose type name is forged to `type`.
inline std::string xmlList(std::uint32_t type, const std::vector<std::string>& keys)
{
    return xmlListWith("xsi:type=\"" + forgePrintableCrc("Kind", type) + "\"", keys);
}

inline std::string xmlTimeLine(const std::vector<std::string>& lists, const std::string& fps = "30")
{
    std::string xml = "<TimeLine>";
    if (!fps.empty()) {
        xml += "<Fps>" + fps + "</Fps>";
    }
    xml += "<KeyFrameListContainer>";
    for (const std::string& list : lists) {
        xml += list;
    }
    return xml + "</KeyFrameListContainer></TimeLine>";
}

// Records each setter call as one line, then stores the value as the node
// does. RecordingNode is a text node, so text colour keys reach it;
// RecordingPlainNode is not.
template <class Base>
class RecordingNodeOf : public Base {
public:
    explicit RecordingNodeOf(const char* name = "node") { this->setName(orlet::OlQID(name)); }

    std::vector<std::string> calls;

    void setAlpha(float alpha) override
    {
        record("alpha %g", alpha);
        Base::setAlpha(alpha);
    }
    void setAddColor(float r, float g, float b) override
    {
        record("add %g %g %g", r, g, b);
        Base::setAddColor(r, g, b);
    }
    void setMulColor(float r, float g, float b) override
    {
        record("mul %g %g %g", r, g, b);
        Base::setMulColor(r, g, b);
    }
    void setChipIndex(std::int32_t index) override
    {
        record("chip %d", index);
        Base::setChipIndex(index);
    }
    void setPosition(float x, float y) override
    {
        record("position %g %g", x, y);
        Base::setPosition(x, y);
    }
    void setRotation(float x, float y) override
    {
        record("rotation %g %g", x, y);
        Base::setRotation(x, y);
    }
    void setScale(float x, float y) override
    {
        record("scale %g %g", x, y);
        Base::setScale(x, y);
    }

protected:
    template <class... Args>
    void record(const char* format, Args... args)
    {
        char line[128];
        std::snprintf(line, sizeof line, format, args...);
        calls.emplace_back(line);
    }
};

class RecordingNode : public RecordingNodeOf<tvn::gui::TextNode> {
public:
    using RecordingNodeOf::RecordingNodeOf;

    void setColorBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b) override
    {
        record("text %02x%02x%02x", r, g, b);
        TextNode::setColorBytes(r, g, b);
    }
};

using RecordingPlainNode = RecordingNodeOf<tvn::gui::GuiNode>;

// Records what a timeline tells its listeners, one line each.
class RecordingBehavior : public tvn::gui::IGuiAnimationBehavior {
public:
    std::vector<std::string> events;

    void onEndAnimation(tvn::gui::IGuiNode*, const orlet::OlQID& label) override
    {
        events.push_back(std::string("end ") + label.c_str());
    }
    void onAnimationTrigger(tvn::gui::IGuiNode*, const orlet::OlQID& label) override
    {
        events.push_back(std::string("trigger ") + label.c_str());
    }
    void onAnimationMessage(tvn::gui::IGuiNode*, const orlet::OlQID& messageType, const char* text) override
    {
        events.push_back(std::string("message ") + messageType.c_str() + " " + text);
    }
};

// An effect that records what message and transform keys do with it.
class RecordingEffect : public tvn::gui::GuiEffect {
public:
    std::vector<std::string> calls;
    bool running = false;

    void bindNode(tvn::gui::IGuiNode* node) override { record("bind %s", node != nullptr ? "node" : "none"); }
    void start(const tvn::gui::GuiEffectPlacement& p) override { record("start", p); }
    void stop(const tvn::gui::GuiEffectPlacement& p) override { record("stop", p); }
    void place(const tvn::gui::GuiEffectPlacement& p) override { record("place", p); }
    bool isRunning() const override { return running; }

private:
    void record(const char* what, const tvn::gui::GuiEffectPlacement& p)
    {
        char line[128];
        std::snprintf(line, sizeof line, "%s %g %g %g %g", what, p.scaleX, p.scaleY, p.x, p.y);
        calls.emplace_back(line);
    }
    void record(const char* format, const char* text)
    {
        char line[128];
        std::snprintf(line, sizeof line, format, text);
        calls.emplace_back(line);
    }
};

// A document holding `xml`, read through in-memory files, and a timeline
// loaded from its root for `node`, clocked by itself or by `clock`.
struct LoadedTimeLine {
    ScopedMemoryFiles files;
    tvn::gui::GutDocument document;
    tvn::gui::NodeTimeLine timeLine;

    LoadedTimeLine(const std::string& xml, tvn::gui::GuiNode* node, bool hashLongNames = false)
        : LoadedTimeLine(xml, node, &timeLine, hashLongNames)
    {
    }
    // The timeline holds `effect` before it reads its keys.
    LoadedTimeLine(const std::string& xml, tvn::gui::GuiNode* node, std::shared_ptr<tvn::gui::GuiEffect> effect)
        : LoadedTimeLine(xml, node, &timeLine, false, std::move(effect))
    {
    }
    LoadedTimeLine(const std::string& xml, tvn::gui::GuiNode* node, tvn::gui::NodeTimeLine* clock,
                   bool hashLongNames = false, std::shared_ptr<tvn::gui::GuiEffect> effect = nullptr)
    {
        timeLine.setCurrentEffect(std::move(effect));
        files.access.files["timeline.gut"] = xml;
        EXPECT_EQ(document.load("timeline.gut", true), tvn::gui::GutDocument::kSuccess) << xml;
        timeLine.load(node, document.getFirstEntry(), clock, hashLongNames);
    }
};

inline orlet::OlQID qid(const char* text)
{
    return orlet::OlQID(text);
}

} // namespace dravel::test
