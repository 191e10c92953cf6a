#pragma once
// Timelines for tests: `TimeLine` XML built from short pieces (list type names
// forged to the kinds' keys), loaded through in-memory files; a node that
// records every setter a key calls; a behaviour that records what its
// timeline tells it.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../GutTestFiles.h"
#include "tvn/gui/AnimationNodeKeys.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GutDocument.h"
#include "tvn/gui/IGuiAnimationBehavior.h"
#include "tvn/gui/NodeTimeLine.h"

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

// Records each setter call as one line, then stores the value as the node does.
class RecordingNode : public tvn::gui::GuiNode {
public:
    explicit RecordingNode(const char* name = "node") { setName(orlet::OlQID(name)); }

    std::vector<std::string> calls;

    void setAlpha(float alpha) override
    {
        record("alpha %g", alpha);
        GuiNode::setAlpha(alpha);
    }
    void setAddColor(float r, float g, float b) override
    {
        record("add %g %g %g", r, g, b);
        GuiNode::setAddColor(r, g, b);
    }
    void setMulColor(float r, float g, float b) override
    {
        record("mul %g %g %g", r, g, b);
        GuiNode::setMulColor(r, g, b);
    }
    void setChipIndex(std::int32_t index) override
    {
        record("chip %d", index);
        GuiNode::setChipIndex(index);
    }
    void setPosition(float x, float y) override
    {
        record("position %g %g", x, y);
        GuiNode::setPosition(x, y);
    }
    void setRotation(float x, float y) override
    {
        record("rotation %g %g", x, y);
        GuiNode::setRotation(x, y);
    }
    void setScale(float x, float y) override
    {
        record("scale %g %g", x, y);
        GuiNode::setScale(x, y);
    }
    void setTextColor(const tvn::gui::GutColorBytes& c) override
    {
        record("text %02x%02x%02x", c[0], c[1], c[2]);
        GuiNode::setTextColor(c);
    }
    void receiveMessage(const tvn::gui::MessageKey& key) override
    {
        record("message %s %s", key.message.c_str(), key.filePath.c_str());
        GuiNode::receiveMessage(key);
    }

private:
    template <class... Args>
    void record(const char* format, Args... args)
    {
        char line[128];
        std::snprintf(line, sizeof line, format, args...);
        calls.emplace_back(line);
    }
};

class RecordingBehavior : public tvn::gui::IGuiAnimationBehavior {
public:
    std::vector<std::string> events;

    void onAnimationEnd(tvn::gui::GuiNode*, const orlet::OlQID& label) override
    {
        events.push_back(std::string("end ") + label.c_str());
    }
    void onAnimationTrigger(tvn::gui::GuiNode*, const orlet::OlQID& label) override
    {
        events.push_back(std::string("trigger ") + label.c_str());
    }
    void onAnimationMessage(tvn::gui::GuiNode*, const char* message, const char* filePath) override
    {
        events.push_back(std::string("message ") + message + " " + filePath);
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
    LoadedTimeLine(const std::string& xml, tvn::gui::GuiNode* node, tvn::gui::NodeTimeLine* clock,
                   bool hashLongNames = false)
    {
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
