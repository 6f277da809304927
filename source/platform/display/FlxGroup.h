#pragma once
// A list of objects updated and drawn in order. Membership is shared, not owning: removing never destroys, and
// an object in two groups is destroyed once. Iteration walks a snapshot, so members may add or remove members
// from their own update.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/display/FlxBasic.h"

template <typename T> class FlxTypedGroup : public FlxBasic {
public:
    using Ptr = std::shared_ptr<T>;
    explicit FlxTypedGroup(int maxSize = 0) : maxSize(maxSize) {}
    const char* className() const override { return "flixel.group.FlxTypedGroup"; }

    std::vector<Ptr> members; // may hold null slots
    int maxSize = 0;          // 0: unlimited

    int length() const { return static_cast<int>(members.size()); }

    // A member already present is not added twice; the first null slot is reused.
    virtual Ptr add(Ptr m) {
        if (!m) return m;
        if (std::find(members.begin(), members.end(), m) != members.end()) return m;
        for (auto& slot : members)
            if (!slot) {
                slot = m;
                return m;
            }
        if (maxSize > 0 && length() >= maxSize) return m;
        members.push_back(m);
        return m;
    }

    virtual Ptr insert(int pos, Ptr m) {
        if (!m) return m;
        if (std::find(members.begin(), members.end(), m) != members.end()) return m;
        if (pos >= 0 && pos < length() && !members[static_cast<size_t>(pos)]) {
            members[static_cast<size_t>(pos)] = m;
            return m;
        }
        pos = std::clamp(pos, 0, length());
        members.insert(members.begin() + pos, m);
        return m;
    }

    // splice false leaves a null slot; true closes the gap.
    virtual Ptr remove(Ptr m, bool splice = false) {
        auto it = std::find(members.begin(), members.end(), m);
        if (it == members.end() || !m) return m;
        if (splice) members.erase(it);
        else *it = nullptr;
        return m;
    }

    virtual void clear() { members.clear(); }

    Ptr recycle(const std::function<Ptr()>& factory) {
        for (auto& m : members)
            if (m && !m->exists) {
                m->revive();
                return m;
            }
        return add(factory());
    }

    void forEach(const std::function<void(const Ptr&)>& fn) const {
        auto snapshot = members;
        for (auto& m : snapshot)
            if (m) fn(m);
    }
    void forEachAlive(const std::function<void(const Ptr&)>& fn) const {
        auto snapshot = members;
        for (auto& m : snapshot)
            if (m && m->exists && m->alive) fn(m);
    }
    void forEachExists(const std::function<void(const Ptr&)>& fn) const {
        auto snapshot = members;
        for (auto& m : snapshot)
            if (m && m->exists) fn(m);
    }
    Ptr getFirstAlive() const {
        for (auto& m : members)
            if (m && m->exists && m->alive) return m;
        return nullptr;
    }
    Ptr getFirstDead() const {
        for (auto& m : members)
            if (m && !m->alive) return m;
        return nullptr;
    }
    int countLiving() const {
        int n = 0;
        for (auto& m : members)
            if (m && m->exists && m->alive) ++n;
        return n;
    }

    // Stable, so members that compare equal keep their order; null slots go last. fn(order, a, b) returns
    // < 0 when a comes first (see FlxSort).
    void sort(const std::function<int(int, const Ptr&, const Ptr&)>& fn, int order = -1) {
        std::stable_sort(members.begin(), members.end(), [&](const Ptr& a, const Ptr& b) {
            if (!a || !b) return a && !b;
            return fn(order, a, b) < 0;
        });
    }

    void update(double elapsed) override {
        auto snapshot = members;
        for (auto& m : snapshot)
            if (m && m->exists && m->active && !m->destroyed()) m->update(elapsed);
    }

    // Members without cameras of their own draw on this group's cameras, when it has any.
    void draw() override {
        CameraScope scope(cameras);
        auto snapshot = members;
        for (auto& m : snapshot)
            if (m && m->exists && m->visible && !m->destroyed()) m->draw();
    }

    // By-name access: scripts index the members and remove them by index.
    int reflectMemberCount() const override { return length(); }
    ObjectPtr reflectMember(size_t i) const override { return i < members.size() ? members[i] : nullptr; }
    void reflectRemoveMember(const ObjectPtr& m, bool splice) override {
        if (auto typed = std::dynamic_pointer_cast<T>(m)) remove(typed, splice);
    }
    int* reflectMaxSize() override { return &maxSize; }

    void sweepDestroyed() override {
        auto dead = [](const Ptr& m) { return m && m->destroyed(); };
        members.erase(std::remove_if(members.begin(), members.end(), dead), members.end());
        for (auto& m : members)
            if (m) m->sweepDestroyed();
    }

    void destroy() override {
        if (destroyed_) return;
        auto snapshot = members;
        members.clear();
        for (auto& m : snapshot)
            if (m) m->destroy();
        FlxBasic::destroy();
    }
};

using FlxGroup = FlxTypedGroup<FlxBasic>;
