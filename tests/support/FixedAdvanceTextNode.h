#pragma once
// A text node that measures without fonts, for the message-text tests, the
// fuzz harness, the benchmark and dvtool: every ASCII character is 10 px
// wide and every other character 20 px, whatever its UTF-8 length; the
// display markup "<tvn...>" and "</tvn...>" (a ruby reading sits inside the
// opening tag) is not measured. Header-only so targets outside the tests can
// use it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "../../tvngui/src/node/TextNode.h"

namespace dravel::test {

class FixedAdvanceTextNode : public tvn::gui::TextNode {
public:
    static constexpr float kAsciiAdvance = 10.0f;
    static constexpr float kOtherAdvance = 20.0f;
    static constexpr float kLineHeight = 20.0f;

    void measureTextWithRules(const std::string& text, float& width, float& height, bool) override
    {
        ++measureCount_;
        width = 0.0f;
        std::size_t i = 0;
        while (i < text.size()) {
            if (isMarkupAt(text, i)) {
                const std::size_t close = text.find('>', i);
                i = close == std::string::npos ? text.size() : close + 1;
                continue;
            }
            const auto byte = static_cast<unsigned char>(text[i]);
            // Continuation bytes belong to the character their lead began.
            if ((byte & 0xC0) != 0x80) {
                width += byte < 0x80 ? kAsciiAdvance : kOtherAdvance;
            }
            ++i;
        }
        height = text.empty() ? 0.0f : kLineHeight;
    }

    // How often the node was asked to measure.
    std::int32_t measureCount() const { return measureCount_; }

private:
    static bool isMarkupAt(const std::string& text, std::size_t i)
    {
        return text.compare(i, 4, "<tvn") == 0 || text.compare(i, 5, "</tvn") == 0;
    }

    std::int32_t measureCount_ = 0;
};

} // namespace dravel::test
