#pragma once
// A vector read from a moving front: taking the first elements off moves nothing, so a long queue that is
// consumed a few at a time from the front costs only what is taken. It reads, iterates and edits as the
// vector of the elements still held would, and reflection shows it as that array.
#include <cstddef>
#include <utility>
#include <vector>

template <class E> class HeadVector {
public:
    using value_type = E;
    using iterator = typename std::vector<E>::iterator;
    using const_iterator = typename std::vector<E>::const_iterator;

    iterator begin() { return items_.begin() + static_cast<std::ptrdiff_t>(head_); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin() + static_cast<std::ptrdiff_t>(head_); }
    const_iterator end() const { return items_.end(); }

    size_t size() const { return items_.size() - head_; }
    bool empty() const { return items_.size() == head_; }
    E& operator[](size_t i) { return items_[head_ + i]; }
    const E& operator[](size_t i) const { return items_[head_ + i]; }
    E& front() { return items_[head_]; }
    const E& front() const { return items_[head_]; }
    E& back() { return items_.back(); }
    const E& back() const { return items_.back(); }

    void push_back(E v) { items_.push_back(std::move(v)); }
    void reserve(size_t n) { items_.reserve(head_ + n); }
    void resize(size_t n) { items_.resize(head_ + n); }
    iterator insert(const_iterator at, E v) { return items_.insert(at, std::move(v)); }
    iterator erase(const_iterator at) { return items_.erase(at); }
    iterator erase(const_iterator first, const_iterator last) { return items_.erase(first, last); }
    void clear() {
        items_.clear();
        head_ = 0;
    }

    // Takes the first n off: each slot let go at once (what it held is released), the storage kept.
    void dropFront(size_t n) {
        for (size_t k = 0; k < n && head_ < items_.size(); ++k)
            items_[head_++] = E{};
        if (head_ == items_.size()) clear();
    }

private:
    std::vector<E> items_;
    size_t head_ = 0; // slots before it were taken off
};
