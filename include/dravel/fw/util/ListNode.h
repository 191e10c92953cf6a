#pragma once
// Intrusive doubly linked lists: an element carries its own links (derive
// from ListNode<T>), so putting it into a list allocates nothing and taking
// it out needs no search. An element is in at most one list at a time; the
// list does not own its elements.
#include <cstddef>

namespace dravel::fw::util {

template <class T>
class IntrusiveList;

template <class T>
class ListNode {
public:
    T* nextNode() const { return next_; }
    T* previousNode() const { return previous_; }

private:
    friend class IntrusiveList<T>;
    T* next_ = nullptr;
    T* previous_ = nullptr;
};

template <class T>
class IntrusiveList {
public:
    T* head() const { return head_; }
    T* tail() const { return tail_; }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

    void pushFront(T* element)
    {
        ListNode<T>& links = *element;
        links.previous_ = nullptr;
        links.next_ = head_;
        if (head_ != nullptr) {
            static_cast<ListNode<T>&>(*head_).previous_ = element;
        } else {
            tail_ = element;
        }
        head_ = element;
        ++count_;
    }

    void pushBack(T* element)
    {
        ListNode<T>& links = *element;
        links.next_ = nullptr;
        links.previous_ = tail_;
        if (tail_ != nullptr) {
            static_cast<ListNode<T>&>(*tail_).next_ = element;
        } else {
            head_ = element;
        }
        tail_ = element;
        ++count_;
    }

    // Whether `element` is in this list (a walk over the list).
    bool contains(const T* element) const
    {
        for (const T* node = head_; node != nullptr; node = static_cast<const ListNode<T>&>(*node).next_) {
            if (node == element) {
                return true;
            }
        }
        return false;
    }

    // `element` must be in this list.
    void remove(T* element)
    {
        ListNode<T>& links = *element;
        if (links.previous_ != nullptr) {
            static_cast<ListNode<T>&>(*links.previous_).next_ = links.next_;
        } else {
            head_ = links.next_;
        }
        if (links.next_ != nullptr) {
            static_cast<ListNode<T>&>(*links.next_).previous_ = links.previous_;
        } else {
            tail_ = links.previous_;
        }
        links.next_ = nullptr;
        links.previous_ = nullptr;
        --count_;
    }

private:
    T* head_ = nullptr;
    T* tail_ = nullptr;
    std::size_t count_ = 0;
};

} // namespace dravel::fw::util
