#pragma once
// A list of objects updated and drawn in order. Membership is shared, not owning: removing never destroys,
// and an object in two groups is destroyed once. A walk (update, draw, forEach...) sees the members as they
// were when it began, so members may add or remove members from their own update; nothing is copied unless
// the list changes during a walk. Change the list through the group's calls (add, insert, remove, clear,
// sort), which keep its index of members; add and remove are then constant time, apart from closing a gap.
//
// A group with deferSplice closes the gaps that spliced-out members leave at its next walk or look by index
// (length, reflectMember, sort, insert...) rather than at once, so taking one of many out does not shift the
// rest. Until then its list holds null slots where they were: read such a group through its own calls.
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
    bool deferSplice = false;

    int length() const {
        closeGaps();
        return static_cast<int>(members.size());
    }
    bool contains(const Ptr& m) const { return m && index().count(m.get()) != 0; }

    // A member already present is not added twice; the first null slot is reused.
    virtual Ptr add(Ptr m) {
        if (!m || contains(m)) return m;
        if (m->destroyed()) FlxBasic::noteDestroyedMember();
        // Slots waiting to be closed are not free: the new member goes after the others.
        if (holes_ > pending_.size()) {
            closeGaps();
            for (size_t i = firstHole_; i < members.size(); ++i)
                if (!members[i]) {
                    beforeChange();
                    members[i] = m;
                    index_.emplace(m.get(), i);
                    --holes_;
                    firstHole_ = i + 1;
                    seen_ = members.size();
                    return m;
                }
        }
        if (maxSize > 0 && length() >= maxSize) return m;
        beforeChange();
        members.push_back(m);
        index_.emplace(m.get(), members.size() - 1);
        seen_ = members.size();
        return m;
    }

    virtual Ptr insert(int pos, Ptr m) {
        if (!m || contains(m)) return m;
        if (m->destroyed()) FlxBasic::noteDestroyedMember();
        closeGaps();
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
        bool closeNow = splice && !deferSplice;
        if (closeNow) closeGaps();
        size_t at = *index_.find(m.get());
        // After a splice, or a change made straight to the list, the slots kept are not to be trusted.
        if (slotsStale_ || at >= members.size() || members[at] != m) {
            auto found = std::find(members.begin(), members.end(), m);
            if (found == members.end()) return m;
            at = static_cast<size_t>(found - members.begin());
        }
        beforeChange();
        index_.erase(m.get());
        if (closeNow) {
            // Shifting the rest costs as much as renumbering it would: the slots are left stale instead.
            members.erase(members.begin() + static_cast<long>(at));
            slotsStale_ = true;
        } else {
            members[at] = nullptr;
            ++holes_;
            if (splice) pending_.push_back(at);
        }
        firstHole_ = std::min(firstHole_, at);
        seen_ = members.size();
        return m;
    }

    // Takes out, in one pass, every member `gone` picks, closing the gaps as remove(m, true) does.
    template <typename F> void removeWhere(F&& gone) {
        closeGaps();
        index();
        auto first = std::find_if(members.begin(), members.end(), [&](const Ptr& m) { return m && gone(m); });
        if (first == members.end()) return;
        const auto from = first - members.begin();
        beforeChange(); // may move the list to a walk in progress
        members.erase(std::remove_if(members.begin() + from, members.end(),
                                     [&](const Ptr& m) {
                                         if (!m || !gone(m)) return false;
                                         index_.erase(m.get());
                                         return true;
                                     }),
                      members.end());
        // As after a splice: the others' kept slots are renumbered only when next needed.
        slotsStale_ = true;
        recountHoles();
    }

    virtual void clear() {
        beforeChange();
        members.clear();
        reindex();
    }

    Ptr recycle(const std::function<Ptr()>& factory) {
        closeGaps();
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
        closeGaps();
        for (auto& m : members)
            if (m && m->exists && m->alive) return m;
        return nullptr;
    }
    Ptr getFirstDead() const {
        closeGaps();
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
        closeGaps();
        beforeChange();
        std::stable_sort(members.begin(), members.end(), [&](const Ptr& a, const Ptr& b) {
            if (!a || !b) return a && !b;
            return fn(order, a, b) < 0;
        });
        reindex();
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
    ObjectPtr reflectMember(size_t i) const override {
        closeGaps();
        return i < members.size() ? members[i] : nullptr;
    }
    void reflectRemoveMember(const ObjectPtr& m, bool splice) override {
        if (auto typed = std::dynamic_pointer_cast<T>(m)) remove(typed, splice);
    }
    int* reflectMaxSize() override { return &maxSize; }

    // One pass over the members: every frame runs it over every group.
    void sweepDestroyed() override {
        closeGaps();
        bool anyDead = false;
        for (size_t i = 0; i < members.size(); ++i) {
            const Ptr& m = members[i];
            if (!m) continue;
            if (m->destroyed())
                anyDead = true;
            else
                m->sweepDestroyed();
        }
        if (!anyDead) return;
        beforeChange();
        members.erase(
            std::remove_if(members.begin(), members.end(), [](const Ptr& m) { return m && m->destroyed(); }),
            members.end());
        reindex();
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
        // A walk reads every slot anyway; one nested in another leaves the gaps to the outer one.
        if (!walks_) closeGaps();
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

    // The index of members (each one's slot), rebuilt when the list was changed from outside the group's
    // calls; spliced-out slots are then taken for plain null slots.
    const PointerMap<size_t>& index() const {
        if (seen_ != members.size()) reindex();
        return index_;
    }
    void reindex() const {
        pending_.clear();
        slotsStale_ = false;
        index_.clear();
        for (size_t i = 0; i < members.size(); ++i)
            if (members[i]) index_.emplace(members[i].get(), i);
        recountHoles();
    }
    // Closes the gaps of spliced-out members in one pass. The list's content as the group's calls show it
    // does not change, so const looks may do it.
    void closeGaps() const {
        if (pending_.empty()) return;
        if (seen_ != members.size()) {
            reindex();
            return;
        }
        auto& self = const_cast<FlxTypedGroup&>(*this);
        self.beforeChange();
        std::sort(pending_.begin(), pending_.end());
        auto& list = self.members;
        size_t kept = 0, next = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            if (next < pending_.size() && pending_[next] == i) {
                ++next;
                continue;
            }
            if (kept != i) list[kept] = std::move(list[i]);
            ++kept;
        }
        list.resize(kept);
        reindex();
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

    mutable PointerMap<size_t> index_;
    mutable std::vector<size_t> pending_; // spliced-out slots still to close
    mutable bool slotsStale_ = false;     // index_ holds members' slots as they were before a splice
    mutable size_t holes_ = 0;            // null slots
    mutable size_t firstHole_ = 0;        // no null slot before this
    mutable size_t seen_ = 0;             // the list's length after the group's last own change
    mutable Walk* walks_ = nullptr;
};

using FlxGroup = FlxTypedGroup<FlxBasic>;
