#pragma once
// A small reference-counted text cell, allocated through OlMemoryProvider.
// The count word holds twice the number of references, plus 1 when the cell
// only borrows the caller's text. Counts are not atomic: a cell belongs to
// one thread.
#include <cstdint>

namespace orlet {

class OlSharedString {
public:
    // A new cell with one reference. Borrowing keeps `text`'s address (the
    // text must outlive the cell); otherwise the text is copied into the cell.
    // Null when the allocator cannot supply the cell.
    static OlSharedString* create(const char* text, bool borrow);
    static void addRef(OlSharedString* cell);
    // Frees the cell (never a borrowed text) when this was the last reference.
    static void release(OlSharedString* cell);

    const char* c_str() const { return text_; }
    std::uint32_t countWord() const { return count_; }

    OlSharedString(const OlSharedString&) = delete;
    OlSharedString& operator=(const OlSharedString&) = delete;

private:
    OlSharedString(std::uint32_t count, const char* text) : count_(count), text_(text) {}
    ~OlSharedString() = default;

    std::uint32_t count_;
    const char* text_; // the borrowed text, or the copy right behind the cell
};

} // namespace orlet
