#pragma once
// A list of objects updated and drawn in order. Membership is shared, not owning: removing never destroys,
// and an object in two groups is destroyed once. A walk (update, draw, forEach...) sees the members as they
// were when it began, so members may add or remove members from their own update; nothing is copied unless
// the list changes during a walk. Change the list through the group's calls (add, insert, remove, clear,
// sort), which keep its index of members; add is then constant time.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/display/FlxBasic.h"
#include "platform/util/PointerSet.h"

template <typename T> class FlxTypedGroup : public FlxBasic {
public:
    using Ptr = std::shared_ptr<T>;
    explicit FlxTypedGroup(int maxSize = 0) : maxSize(maxSize) {}
    FlxTypedGroup(const FlxTypedGroup&) = delete;
    FlxTypedGroup& operator=(const FlxTypedGroup&) = delete;
    const char* className() const override { return "flixel.group.FlxTypedGroup"; }

    std::vector<Ptr> members; // may hold null slots
    int maxSize = 0;          // 0: unlimited

    int length() const { return static_cast<int>(members.size()); }
    bool contains(const Ptr& m) const { return m && index().count(m.get()) != 0; }

    // A member already present is not added twice; the first null slot is reused.
    virtual Ptr add(Ptr m) {
        if (!m || contains(m)) return m;
        if (holes_ > 0) {
            for (size_t i = firstHole_; i < members.size(); ++i)
                if (!members[i]) {
                    beforeChange();
                    members[i] = m;
                    index_.insert(m.get());
                    --holes_;
                    firstHole_ = i + 1;
                    seen_ = members.size();
                    return m;
                }
        }
        if (maxSize > 0 && length() >= maxSize) return m;
        beforeChange();
        members.push_back(m);
        index_.insert(m.get());
        seen_ = members.size();
        return m;
    }

    virtual Ptr insert(int pos, Ptr m) {
        if (!m || contains(m)) return m;
        beforeChange();
        if (pos >= 0 && pos < length() && !members[static_cast<size_t>(pos)]) {
            members[static_cast<size_t>(pos)] = m;
        } else {
            pos = std::clamp(pos, 0, length());
            members.insert(members.begin() + pos, m);
        }
        reindex();
        return m;
    }

    // splice false leaves a null slot; true closes the gap.
    virtual Ptr remove(Ptr m, bool splice = false) {
        if (!contains(m)) return m;
        auto it = std::find(members.begin(), members.end(), m);
        if (it == members.end()) return m;
        size_t at = static_cast<size_t>(it - members.begin());
        beforeChange();
        index_.erase(m.get());
        if (splice) {
            members.erase(members.begin() + static_cast<long>(at));
            firstHole_ = std::min(firstHole_, at);
        } else {
            members[at] = nullptr;
            ++holes_;
            firstHole_ = std::min(firstHole_, at);
        }
        seen_ = members.size();
        return m;
    }

    // Takes out, in one pass, every member `gone` picks, closing the gaps as remove(m, true) does.
    template <typename F> void removeWhere(F&& gone) {
        index();
        beforeChange();
        auto kept = std::remove_if(members.begin(), members.end(), [&](const Ptr& m) {
            if (!m || !gone(m)) return false;
            index_.erase(m.get());
            return true;
        });
        members.erase(kept, members.end());
        recountHoles();
    }

    virtual void clear() {
        beforeChange();
        members.clear();
        reindex();
    }

    Ptr recycle(const std::function<Ptr()>& factory) {
        for (auto& m : members)
            if (m && !m->exists) {
                m->revive();
                return m;
            }
        return add(factory());
    }

    void forEach(const std::function<void(const Ptr&)>& fn) const {
        walk([&](const Ptr& m) { fn(m); });
    }
    void forEachAlive(const std::function<void(const Ptr&)>& fn) const {
        walk([&](const Ptr& m) {
            if (m->exists && m->alive) fn(m);
        });
    }
    void forEachExists(const std::function<void(const Ptr&)>& fn) const {
        walk([&](const Ptr& m) {
            if (m->exists) fn(m);
        });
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
        index();
        beforeChange();
        std::stable_sort(members.begin(), members.end(), [&](const Ptr& a, const Ptr& b) {
            if (!a || !b) return a && !b;
            return fn(order, a, b) < 0;
        });
        recountHoles();
    }

    void update(double elapsed) override {
        walk([&](const Ptr& m) {
            if (m->exists && m->active && !m->destroyed()) m->update(elapsed);
        });
    }

    // Members without cameras of their own draw on this group's cameras, when it has any.
    void draw() override {
        CameraScope scope(cameras);
        walk([](const Ptr& m) {
            if (m->exists && m->visible && !m->destroyed()) m->draw();
        });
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
        if (std::any_of(members.begin(), members.end(), dead)) {
            index();
            beforeChange();
            for (auto& m : members)
                if (dead(m)) index_.erase(m.get());
            members.erase(std::remove_if(members.begin(), members.end(), dead), members.end());
            recountHoles();
        }
        for (auto& m : members)
            if (m) m->sweepDestroyed();
    }

    void destroy() override {
        if (destroyed_) return;
        beforeChange();
        auto gone = std::move(members);
        members.clear();
        reindex();
        for (auto& m : gone)
            if (m) m->destroy();
        FlxBasic::destroy();
    }

private:
    // A walk in progress; frozen holds the list it walks once the group's list has changed under it.
    struct Walk {
        Walk* outer;
        std::shared_ptr<std::vector<Ptr>> frozen;
    };

    template <typename F> void walk(F&& fn) const {
        Walk w{walks_, nullptr};
        walks_ = &w;
        struct Leave {
            const FlxTypedGroup* group;
            Walk* walk;
            ~Leave() { group->walks_ = walk->outer; }
        } leave{this, &w};
        for (size_t i = 0;; ++i) {
            const std::vector<Ptr>& list = w.frozen ? *w.frozen : members;
            if (i >= list.size()) break;
            if (const Ptr& m = list[i]) fn(m);
        }
    }

    // Walks that have not yet seen a change keep the list they began on: its buffer moves to them (so the
    // references they handed out stay good) and the group goes on with a copy.
    void beforeChange() {
        std::shared_ptr<std::vector<Ptr>> frozen;
        for (Walk* w = walks_; w; w = w->outer) {
            if (w->frozen) continue;
            if (!frozen) {
                frozen = std::make_shared<std::vector<Ptr>>(std::move(members));
                members = *frozen;
            }
            w->frozen = frozen;
        }
    }

    // The index of members, rebuilt when the list was changed from outside the group's calls.
    const PointerSet& index() const {
        if (seen_ != members.size()) reindex();
        return index_;
    }
    void reindex() const {
        index_.clear();
        for (auto& m : members)
            if (m) index_.insert(m.get());
        recountHoles();
    }
    void recountHoles() const {
        holes_ = 0;
        firstHole_ = members.size();
        for (size_t i = 0; i < members.size(); ++i)
            if (!members[i]) {
                if (holes_++ == 0) firstHole_ = i;
            }
        seen_ = members.size();
    }

    mutable PointerSet index_;
    mutable size_t holes_ = 0;     // null slots
    mutable size_t firstHole_ = 0; // no null slot before this
    mutable size_t seen_ = 0;      // the list's length after the group's last own change
    mutable Walk* walks_ = nullptr;
};

using FlxGroup = FlxTypedGroup<FlxBasic>;
