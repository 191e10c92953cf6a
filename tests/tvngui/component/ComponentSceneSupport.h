#pragma once
// A widget with its manager over in-memory files, for making nodes from
// small layouts through the element factory. The documents stay loaded while
// the scene lives; the nodes keep nothing of them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../GutTestFiles.h"
#include "../manager/GuiManagerTestSeam.h"
#include "../../../tvngui/src/component/ComponentNodeFactory.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiWidget.h"
#include "../../../tvngui/src/gut/GutDocument.h"

namespace dravel::test {

struct ComponentScene {
    ScopedMemoryFiles files;
    ManagerPtr manager = makeInitializedManager();
    WidgetRef widget;
    std::vector<std::unique_ptr<tvn::gui::GutDocument>> documents;

    explicit ComponentScene(const char* widgetName = "layer")
        : widget(new tvn::gui::GuiWidget(orlet::OlQID(widgetName), widgetName))
    {
        widget->setManager(manager.get());
    }

    tvn::gui::ComponentNodeFactory& factory() { return *manager->getComponentFactory(); }

    // The first element of a layout: XML when it starts with '<', else the
    // binary form.
    const tvn::gui::GutElement& read(const std::string& bytes)
    {
        const bool xml = !bytes.empty() && bytes[0] == '<';
        const std::string path = "/layout" + std::to_string(documents.size()) + (xml ? ".gut" : ".gutb");
        files.access.files[path] = bytes;
        documents.push_back(std::make_unique<tvn::gui::GutDocument>());
        EXPECT_EQ(documents.back()->load(path.c_str(), true), tvn::gui::GutDocument::kSuccess)
            << (xml ? bytes : "(binary)");
        return *documents.back()->getFirstEntry();
    }

    // Made by the element factory as a layout element of `typeName` for the
    // widget under `parent`, and typed through `cast`; a node of another
    // type fails the test and is deleted.
    template <class Node>
    std::unique_ptr<Node> make(const char* typeName, const std::string& bytes, Node* (tvn::gui::GuiNode::*cast)(),
                               tvn::gui::GuiNode* parent = nullptr)
    {
        tvn::gui::GuiNode* node = factory().generateElement(typeName, read(bytes), widget.get(), parent);
        Node* typed = node != nullptr ? (node->*cast)() : nullptr;
        EXPECT_NE(typed, nullptr) << typeName;
        if (typed == nullptr) {
            delete node;
        }
        return std::unique_ptr<Node>(typed);
    }
};

} // namespace dravel::test
