/*
 * Resolves names, texts and attributes by switching on kind_, so callers get the same answers from
 * a tinyxml2 element and from a binary node. Element names and texts point into those sources and
 * are valid only while the document keeps them. The find methods compare precomputed name keys and
 * never touch the strings.
 */
#include "GutDocument.h"

#include <tinyxml2.h>

#include "GutBinary_local.h"

namespace tvn::gui {

const char* GutAttribute::getName() const
{
    switch (kind_) {
    case 1:
        return xml_->Name();
    case 2:
        return typeString_ != nullptr ? "xsi:type" : nullptr;
    default:
        return "";
    }
}

const char* GutAttribute::getValue() const
{
    switch (kind_) {
    case 1:
        return xml_->Value();
    case 2:
        return typeString_;
    default:
        return nullptr;
    }
}

GutElement::GutElement() = default;
GutElement::~GutElement() = default;

const char* GutElement::getName() const
{
    switch (kind_) {
    case 1:
        return xml_->Name();
    case 2:
        return binary_->getName();
    default:
        return nullptr;
    }
}

const char* GutElement::getText() const
{
    switch (kind_) {
    case 1:
        return xml_->GetText();
    case 2:
        return binary_->getText();
    default:
        return nullptr;
    }
}

const GutElement* GutElement::findChild(std::uint32_t key) const
{
    // Returns the first direct child with the key; further children of the same name are reached
    // by calling findNextSibling on the result with the same key.
    for (const GutElement* child = getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (child->nameKey_ == key) {
            return child;
        }
    }
    return nullptr;
}

const GutElement* GutElement::findNextSibling(std::uint32_t key) const
{
    for (const GutElement* sibling = getNextSibling(); sibling != nullptr; sibling = sibling->getNextSibling()) {
        if (sibling->nameKey_ == key) {
            return sibling;
        }
    }
    return nullptr;
}

} // namespace tvn::gui
