/*
 * Keeps the one hook table, built on the first get call.
 */
#include "platform/app/FrameHooks.h"

FrameHooks& FrameHooks::get() {
    static FrameHooks hooks;
    return hooks;
}
