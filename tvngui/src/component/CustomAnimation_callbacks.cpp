// The built-in callbacks of the style table: the bounce in from a screen
// side and the stage-by-stage reveal of a dialog's lines.
#include "CustomAnimation.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>
#include <vector>

#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiNodeFaces.h"
#include "../node/TextNode.h"
#include "tvn/gui/WidgetTransform.h"
#include "IGuiComponent.h"

namespace tvn::gui {
namespace {

// --- Bounce: the node waits off screen, sweeps in past its place and
// settles in three shrinking swings.
constexpr float kBounceHold = 0.52f;
constexpr float kBounceSweep = 0.24f;
constexpr float kBounceSwings[] = {0.12f, 0.08f, 0.04f};
constexpr std::int32_t kBounceStart = 0;
constexpr std::int32_t kBounceHolding = 1;
constexpr std::int32_t kBounceSweeping = 2;
constexpr std::int32_t kBounceDone = 6;

// --- Line reveal: the phases kept in the state's step and the stages (kept
// in its count) with the tags each shows and the mask time it gives them.
constexpr std::int32_t kRevealPrepare = 0;
constexpr std::int32_t kRevealShow = 1;
constexpr std::int32_t kRevealWait = 2;

struct RevealStage {
    std::array<const char*, 2> tags;
    float maskDuration;
};
constexpr std::array<RevealStage, 5> kRevealStages{{
    {{"line1", nullptr}, 0.15f},
    {{"line2", nullptr}, 0.15f},
    {{"line3", "line6"}, 0.001f},
    {{"line4", "line7"}, 0.3f},
    {{"line5", "line8"}, 0.001f},
}};
constexpr std::array<const char*, 3> kRevealFrameTags{"bg", "contents", "title"};
// Seconds between the characters of a title's text as it is typed again.
constexpr float kTitleTextInterval = 0.05f;

std::vector<IGuiComponent*> componentsTagged(IGuiNode& node, const char* tag)
{
    std::vector<IGuiComponent*> found;
    node.collectByTag(found, tag != nullptr ? orlet::OlQID(tag) : orlet::OlQID());
    return found;
}

// Shown at once: the mask animation is what reveals a line.
void showNow(GuiInterface& face)
{
    face.getNode()->show(true);
}

// Every frame node shown; the texts under each title typed again.
void revealFrame(IGuiNode& node)
{
    for (const char* tag : kRevealFrameTags) {
        std::vector<IGuiNode*> tagged;
        node.collectByTag(tagged, orlet::OlQID(tag));
        for (IGuiNode* frame : tagged) {
            showNow(*frame);
        }
    }
    std::vector<IGuiNode*> titles;
    node.collectByTag(titles, orlet::OlQID("title"));
    for (IGuiNode* title : titles) {
        std::vector<GuiNode*> texts;
        title->getNode()->collectNodesByTag(GuiNodeKind::Text, {}, texts);
        for (GuiNode* text : texts) {
            if (TextNode* typed = text->asTextNode()) {
                const std::string again = typed->getText();
                typed->setTextTyping(again, kTitleTextInterval);
            }
        }
    }
}

} // namespace

std::int32_t CustomAnimation::slideInBounce(std::int32_t direction, CucstomAnimationCallbackParam& param) const
{
    WidgetStyleState& state = param.state;
    if (direction < 1 || direction > 4) {
        state.step = -1;
        return 1;
    }
    float& moved = direction <= 2 ? param.offsetX : param.offsetY;
    // The player leaves the progress of a callback run alone; the bounce
    // keeps its swing start there and its distance and swing ends in the
    // scratch values.
    float& start = state.progress;
    float& distance = state.scratch[0];

    if (state.step == kBounceStart) {
        const IGuiNode::Pair& position = param.node->getPosition();
        const IGuiNode::Pair& size = param.node->getSize();
        std::array<std::int32_t, 2> screen{};
        if (GuiServices* manager = param.node->getNode()->getGuiManager()) {
            screen = manager->getWidgetScreenValues().screenSize;
        }
        switch (direction) {
        case 1:
            distance = -(size[0] + position[0]);
            break;
        case 2:
            distance = static_cast<float>(screen[0]) - position[0];
            break;
        case 3:
            distance = -(size[1] + position[1]);
            break;
        default:
            // Just below the screen, as direction 2 starts just right of it.
            distance = static_cast<float>(screen[1]) - position[1];
            break;
        }
        // The first swing overshoots into the screen.
        const float sign = direction == 1 || direction == 3 ? 1.0f : -1.0f;
        state.scratch[1] = 10.0f * sign;
        state.scratch[2] = -4.0f * sign;
        state.scratch[3] = 4.0f * sign;
        moved = distance;
        state.step = kBounceHolding;
    }
    const float ends[] = {state.scratch[1], state.scratch[2], state.scratch[3], 0.0f};

    if (state.step == kBounceHolding) {
        if (param.elapsed / kBounceHold >= 1.0f) {
            start = kBounceHold;
            state.step = kBounceSweeping;
        }
        return 0;
    }
    if (state.step == kBounceSweeping) {
        const float t = (param.elapsed - start) / kBounceSweep;
        moved = (1.0f - (std::sin((t - 0.5f) * std::numbers::pi_v<float>) + 1.0f) * 0.5f) * distance + ends[0];
        if (t >= 1.0f) {
            moved = ends[0];
            start += kBounceSweep;
            state.step = kBounceSweeping + 1;
        }
        return 0;
    }
    // The swings: from one end linearly to the next.
    const std::int32_t swing = state.step - kBounceSweeping - 1;
    if (swing < 0 || swing > 2) {
        return 0;
    }
    const float t = (param.elapsed - start) / kBounceSwings[swing];
    moved = (1.0f - t) * ends[swing] + ends[swing + 1];
    if (t < 1.0f) {
        return 0;
    }
    moved = ends[swing + 1];
    start += kBounceSwings[swing];
    ++state.step;
    return state.step == kBounceDone ? 1 : 0;
}

std::int32_t CustomAnimation::revealLines(CucstomAnimationCallbackParam& param) const
{
    WidgetStyleState& state = param.state;
    IGuiNode& node = *param.node;
    std::int32_t& phase = state.step;
    std::int32_t& stage = state.count;
    const bool stageHasTags = stage >= 0 && stage < static_cast<std::int32_t>(kRevealStages.size());

    switch (phase) {
    case kRevealPrepare: {
        node.setAlpha(1.0f);
        std::vector<IGuiNode*> children;
        node.getChildrenByTag({}, children);
        for (IGuiNode* child : children) {
            child->getNode()->hide(true);
        }
        for (IGuiComponent* component : componentsTagged(node, nullptr)) {
            component->setupMask();
        }
        stage = 0;
        phase = kRevealShow;
        return 0;
    }
    case kRevealShow: {
        std::int32_t result = 0;
        if (stageHasTags) {
            const RevealStage& current = kRevealStages[static_cast<std::size_t>(stage)];
            for (const char* tag : current.tags) {
                if (tag == nullptr) {
                    continue;
                }
                for (IGuiComponent* component : componentsTagged(node, tag)) {
                    showNow(*component);
                    component->startMask(current.maskDuration);
                }
            }
            if (stage == 0) {
                revealFrame(node);
            }
        } else {
            // Past the last stage: done, and the phase ends past the
            // wait so that later calls do nothing.
            result = 1;
            phase = kRevealWait;
        }
        ++phase;
        return result;
    }
    case kRevealWait: {
        if (!stageHasTags) {
            return 0;
        }
        // Each finished component of the stage's first tag moves on one
        // stage; layouts give every stage tag to one component.
        const char* tag = kRevealStages[static_cast<std::size_t>(stage)].tags[0];
        for (IGuiComponent* component : componentsTagged(node, tag)) {
            if (component->isMaskFinished()) {
                ++stage;
                --phase;
            }
        }
        return 0;
    }
    default:
        return 0;
    }
}

} // namespace tvn::gui
