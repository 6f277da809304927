#pragma once
// Pointers, or pointers with a value each, in one flat table (open addressing, linear probing, erasure by
// backward shift): once the table has grown to its largest size, inserting and erasing allocate nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

template <typename V> class PointerMap {
public:
    // The value kept for p, or null.
    V* find(const void* p) {
        size_t i = locate(p);
        return i == npos ? nullptr : &values_[i];
    }
    const V* find(const void* p) const { return const_cast<PointerMap*>(this)->find(p); }
    bool contains(const void* p) const { return locate(p) != npos; }
    size_t count(const void* p) const { return contains(p) ? 1 : 0; }
    // False when p is null or there already (its value is then left as it was).
    bool emplace(const void* p, V value) {
        if (!p) return false;
        if ((size_ + 1) * 2 > keys_.size()) grow();
        for (size_t i = slot(p);; i = next(i)) {
            if (keys_[i] == p) return false;
            if (!keys_[i]) {
                keys_[i] = p;
                values_[i] = std::move(value);
                ++size_;
                return true;
            }
        }
    }
    bool erase(const void* p) {
        size_t hole = locate(p);
        if (hole == npos) return false;
        // Later entries of the run move up into the hole when their probe passes it, so no probe stops short.
        for (size_t j = next(hole); keys_[j]; j = next(j)) {
            const size_t home = slot(keys_[j]);
            const bool reachable = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
            if (!reachable) {
                keys_[hole] = keys_[j];
                values_[hole] = std::move(values_[j]);
                hole = j;
            }
        }
        keys_[hole] = nullptr;
        --size_;
        return true;
    }
    // Keeps the table.
    void clear() {
        std::fill(keys_.begin(), keys_.end(), nullptr);
        size_ = 0;
    }
    size_t size() const { return size_; }

private:
    static constexpr size_t npos = static_cast<size_t>(-1);
    size_t locate(const void* p) const {
        if (!p || keys_.empty()) return npos;
        for (size_t i = slot(p);; i = next(i)) {
            if (keys_[i] == p) return i;
            if (!keys_[i]) return npos;
        }
    }
    size_t next(size_t i) const { return (i + 1) & (keys_.size() - 1); }
    size_t slot(const void* p) const {
        uint64_t v = reinterpret_cast<uintptr_t>(p);
        v ^= v >> 33;
        v *= 0xff51afd7ed558ccdULL;
        v ^= v >> 33;
        return static_cast<size_t>(v) & (keys_.size() - 1);
    }
    void grow() {
        std::vector<const void*> keys(std::max<size_t>(16, keys_.size() * 2), nullptr);
        std::vector<V> values(keys.size());
        keys.swap(keys_);
        values.swap(values_);
        size_ = 0;
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i]) emplace(keys[i], std::move(values[i]));
    }

    std::vector<const void*> keys_; // a power of two long, at most half full
    std::vector<V> values_;
    size_t size_ = 0;
};

class PointerSet {
public:
    bool contains(const void* p) const { return map_.contains(p); }
    size_t count(const void* p) const { return map_.count(p); }
    // False when p is null or there already.
    bool insert(const void* p) { return map_.emplace(p, 0); }
    bool erase(const void* p) { return map_.erase(p); }
    void clear() { map_.clear(); }
    size_t size() const { return map_.size(); }

private:
    PointerMap<unsigned char> map_;
};
