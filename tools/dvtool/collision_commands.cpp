// dvtool collision: a collision node's hit test from the command line. "hit"
// builds one node of the given shape and size at the origin, places it as
// the node update would, and prints "in" or "out" for each point, in order,
// on one line.
#include <cstdint>
#include <cstdio>
#include <string>

#include "Command.h"
#include "../../tvngui/src/collision/CollisionNode.h"
#include "tvn/gui/GuiNode.h"

namespace dvtool {
namespace {

int runCollision(const Arguments& args);

const Command kCollisionCommand{"collision", "hit [--shape RECTANGLE|CIRCLE|HEXAGON|TRIANGLE] --size WxH X,Y...",
                                "hit builds a collision node of the shape (a rectangle unless named) and size at "
                                "the origin and prints in or out for each point",
                                runCollision};
const RegisterCommand kRegisterCollisionCommand(kCollisionCommand);

// The layout's shape words, plus RECTANGLE for the default shape.
bool parseShape(const std::string& word, tvn::gui::CollisionNode::Shape& shape)
{
    if (word == "RECTANGLE") {
        shape = tvn::gui::CollisionNode::Shape::Rectangle;
        return true;
    }
    return tvn::gui::CollisionNode::shapeFromWord(word.c_str(), shape);
}

// Two numbers joined by `separator`, nothing else.
bool parsePair(const std::string& text, char separator, long& first, long& second)
{
    char tail = 0;
    const std::string format = std::string("%ld") + separator + "%ld%c";
    return std::sscanf(text.c_str(), format.c_str(), &first, &second, &tail) == 2;
}

int runHit(const Arguments& args)
{
    tvn::gui::CollisionNode::Shape shape = tvn::gui::CollisionNode::Shape::Rectangle;
    long width = 0;
    long height = 0;
    bool sized = false;
    Arguments points;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--shape" && i + 1 < args.size()) {
            if (!parseShape(args[++i], shape)) {
                return usageError(kCollisionCommand);
            }
        } else if (arg == "--size" && i + 1 < args.size()) {
            sized = parsePair(args[++i], 'x', width, height) && width > 0 && height > 0 && width <= 16384 &&
                    height <= 16384;
            if (!sized) {
                return usageError(kCollisionCommand);
            }
        } else {
            points.push_back(arg);
        }
    }
    if (!sized || points.empty()) {
        return usageError(kCollisionCommand);
    }
    // A root above the node gives it a world matrix, as a widget would.
    tvn::gui::GuiNode root;
    auto* node = new tvn::gui::CollisionNode(nullptr, &root);
    root.appendChild(node, false);
    node->setShape(shape);
    node->setSize(static_cast<float>(width), static_cast<float>(height));
    root.updateRecursive(0.0f, true);

    std::string line;
    for (const std::string& point : points) {
        long x = 0;
        long y = 0;
        if (!parsePair(point, ',', x, y) || x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) {
            return usageError(kCollisionCommand);
        }
        const bool in = node->hitTest(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), false, true);
        line += line.empty() ? "" : " ";
        line += in ? "in" : "out";
    }
    std::printf("%s\n", line.c_str());
    return kExitOk;
}

int runCollision(const Arguments& args)
{
    if (!args.empty() && args[0] == "hit") {
        return runHit(args);
    }
    return usageError(kCollisionCommand);
}

} // namespace
} // namespace dvtool
