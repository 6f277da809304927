#pragma once
// A double-ended queue on a ring that keeps its storage: once it has held its most, pushing and popping
// never allocate, where std::deque takes and frees blocks as it moves along. Audio runs through these
// every frame.
#include <algorithm>
#include <cstddef>
#include <vector>

template <class T> class RingQueue {
public:
    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }
    // From the front.
    const T& operator[](size_t i) const { return ring_[(head_ + i) % ring_.size()]; }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[size_ - 1]; }
    void push_back(const T& v) {
        if (size_ == ring_.size()) grow(std::max<size_t>(16, ring_.size() * 2));
        ring_[(head_ + size_) % ring_.size()] = v;
        ++size_;
    }
    void pop_front() {
        head_ = (head_ + 1) % ring_.size();
        --size_;
    }
    void pop_back() { --size_; }
    void clear() { head_ = size_ = 0; }
    size_t capacity() const { return ring_.size(); }
    void reserve(size_t n) {
        if (n > ring_.size()) grow(n);
    }

private:
    void grow(size_t n) {
        std::vector<T> bigger(n);
        for (size_t i = 0; i < size_; ++i)
            bigger[i] = (*this)[i];
        ring_.swap(bigger);
        head_ = 0;
    }

    std::vector<T> ring_;
    size_t head_ = 0, size_ = 0;
};
