#include "platform/app/FPS.h"

void FPS::frameDrawn(double nowMs) {
    times_.push_back(nowMs);
    while (!times_.empty() && times_.front() < nowMs - 1000.0)
        times_.pop_front();
    currentFPS = static_cast<int>(times_.size());
}
