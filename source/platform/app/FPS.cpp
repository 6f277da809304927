/*
 * Counts the frames of the last second by keeping their draw times in a ring.
 */
#include "platform/app/FPS.h"

void FPS::frameDrawn(double nowMs) {
    // At 5000 ms a frame drawn at 4000 still counts; one at 3999 is dropped.
    while (count_ > 0 && times_[head_] < nowMs - 1000.0) {
        head_ = (head_ + 1) % times_.size();
        --count_;
    }
    if (count_ == times_.size()) {
        // Full: unroll into a larger ring, oldest first.
        std::vector<double> grown;
        grown.reserve(times_.empty() ? 64 : times_.size() * 2);
        for (size_t i = 0; i < count_; ++i)
            grown.push_back(times_[(head_ + i) % times_.size()]);
        // The index arithmetic wraps at size(), so the spare capacity must become real elements.
        grown.resize(grown.capacity());
        times_ = std::move(grown);
        head_ = 0;
    }
    times_[(head_ + count_) % times_.size()] = nowMs;
    ++count_;
    currentFPS = static_cast<int>(count_);
}
