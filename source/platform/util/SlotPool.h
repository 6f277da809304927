#pragma once
// Objects of one type made in great numbers (a chart's notes, a script's sprites) from blocks of their own,
// so those made in a row lie side by side however the heap was used before: a frame then reads them in order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define SLOT_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define SLOT_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define SLOT_POISON(p, n) ((void)(p), (void)(n))
#define SLOT_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

// Equal slots in aligned blocks. Slots are handed out lowest address first within a block, freed ones first
// of all; a block goes back to the heap once none of its slots is in use, but for one kept spare so that a
// caller remaking one object every frame does not ask the heap for a block every frame.
class SlotPool {
public:
    // Packed tight: a frame streams through all of them, so every byte of padding is a byte more to read.
    explicit SlotPool(size_t size) : slot_((size + kSlotAlign - 1) / kSlotAlign * kSlotAlign) {}

    void* take() {
        if (!open_) open(newBlock());
        Block* b = open_;
        void* p;
        if (b->freed) {
            p = b->freed;
            SLOT_UNPOISON(p, slot_);
            b->freed = static_cast<Free*>(p)->next;
        } else {
            p = reinterpret_cast<char*>(b) + b->unused;
            SLOT_UNPOISON(p, slot_);
            b->unused += slot_;
        }
        if (++b->used == capacity()) close(b);
        return p;
    }

    void give(void* p) {
        auto* b = reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(p) & ~(kBlockBytes - 1));
        if (b->used-- == capacity()) open(b);
        if (b->used == 0) {
            close(b);
            if (spare_) {
                SLOT_UNPOISON(b, kBlockBytes);
                std::free(b);
            } else {
                spare_ = b;
            }
            return;
        }
        static_cast<Free*>(p)->next = b->freed;
        b->freed = static_cast<Free*>(p);
        SLOT_POISON(p, slot_);
    }

private:
    static constexpr size_t kAlign = 64;
    static constexpr size_t kSlotAlign = alignof(std::max_align_t);
    static constexpr size_t kBlockBytes = 4 * 1024 * 1024;
    struct Free {
        Free* next;
    };
    struct alignas(kAlign) Block {
        Block* prev = nullptr; // in the list of blocks with room
        Block* next = nullptr;
        Free* freed = nullptr;
        size_t unused = 0; // offset of the first slot never handed out
        size_t used = 0;
    };

    size_t capacity() const { return (kBlockBytes - sizeof(Block)) / slot_; }

    Block* newBlock() {
        void* raw = std::exchange(spare_, nullptr);
        if (!raw) raw = std::aligned_alloc(kBlockBytes, kBlockBytes);
        if (!raw) throw std::bad_alloc();
        auto* b = new (raw) Block;
        b->unused = sizeof(Block);
        SLOT_POISON(reinterpret_cast<char*>(b) + sizeof(Block), kBlockBytes - sizeof(Block));
        return b;
    }
    void open(Block* b) {
        b->prev = nullptr;
        b->next = open_;
        if (open_) open_->prev = b;
        open_ = b;
    }
    void close(Block* b) {
        if (b->prev) b->prev->next = b->next;
        if (b->next) b->next->prev = b->prev;
        if (open_ == b) open_ = b->next;
        b->prev = b->next = nullptr;
    }

    size_t slot_;
    Block* open_ = nullptr;
    Block* spare_ = nullptr;
};

template <typename T> struct SlotAllocator {
    using value_type = T;
    SlotAllocator() = default;
    template <typename U> SlotAllocator(const SlotAllocator<U>&) {}

    // Never destroyed: objects may outlive every other static.
    static SlotPool& pool() {
        static SlotPool* p = new SlotPool(sizeof(T));
        return *p;
    }
    T* allocate(size_t n) {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        if (n != 1) return std::allocator<T>().allocate(n);
        return static_cast<T*>(pool().take());
    }
    void deallocate(T* p, size_t n) {
        if (n != 1) return std::allocator<T>().deallocate(p, n);
        pool().give(p);
    }
    template <typename U> bool operator==(const SlotAllocator<U>&) const { return true; }
};
