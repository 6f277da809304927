#pragma once
// A set of pointers in one flat table (open addressing, linear probing, erasure by backward shift): once
// the table has grown to the set's largest size, inserting and erasing allocate nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class PointerSet {
public:
    bool contains(const void* p) const {
        if (!p || table_.empty()) return false;
        for (size_t i = slot(p);; i = next(i)) {
            if (table_[i] == p) return true;
            if (!table_[i]) return false;
        }
    }
    size_t count(const void* p) const { return contains(p) ? 1 : 0; }
    // False when p is null or there already.
    bool insert(const void* p) {
        if (!p) return false;
        if ((size_ + 1) * 2 > table_.size()) grow();
        for (size_t i = slot(p);; i = next(i)) {
            if (table_[i] == p) return false;
            if (!table_[i]) {
                table_[i] = p;
                ++size_;
                return true;
            }
        }
    }
    bool erase(const void* p) {
        if (!p || table_.empty()) return false;
        size_t hole = slot(p);
        for (; table_[hole] != p; hole = next(hole))
            if (!table_[hole]) return false;
        // Later entries of the run move up into the hole when their probe passes it, so no probe stops short.
        for (size_t j = next(hole); table_[j]; j = next(j)) {
            const size_t home = slot(table_[j]);
            const bool reachable = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
            if (!reachable) {
                table_[hole] = table_[j];
                hole = j;
            }
        }
        table_[hole] = nullptr;
        --size_;
        return true;
    }
    // Keeps the table.
    void clear() {
        std::fill(table_.begin(), table_.end(), nullptr);
        size_ = 0;
    }
    size_t size() const { return size_; }

private:
    size_t next(size_t i) const { return (i + 1) & (table_.size() - 1); }
    size_t slot(const void* p) const {
        uint64_t v = reinterpret_cast<uintptr_t>(p);
        v ^= v >> 33;
        v *= 0xff51afd7ed558ccdULL;
        v ^= v >> 33;
        return static_cast<size_t>(v) & (table_.size() - 1);
    }
    void grow() {
        std::vector<const void*> old(std::max<size_t>(16, table_.size() * 2), nullptr);
        old.swap(table_);
        size_ = 0;
        for (const void* p : old)
            if (p) insert(p);
    }

    std::vector<const void*> table_; // a power of two long, at most half full
    size_t size_ = 0;
};
