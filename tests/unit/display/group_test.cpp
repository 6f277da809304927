/*
 * Tests the two kinds of group: sprite groups, which hand position, alpha, colour and the like
 * down to their members, and typed groups, which manage a list of members. The list may hold null
 * slots from plain removals and, when splices are deferred, gaps that are closed later. Destroyed
 * members stay in the list until a sweep, which a running game makes at the end of a frame. Many
 * tests compare the members list directly, so the order of slots matters as much as who is in
 * them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/FlxGame.h"
#include "platform/app/FlxState.h"
#include "platform/display/FlxGroup.h"
#include "platform/display/FlxSort.h"
#include "platform/display/FlxSpriteGroup.h"
#include "unit/display/DisplayTestUtil.h"

namespace {

// Gives the sprite a graphic, so it has a size and produces a quad when drawn. Width and height
// are cut to whole pixels; the position is passed on as it is, NaN included.
std::shared_ptr<FlxSprite> box(double x, double y, double w, double h) {
    auto s = std::make_shared<FlxSprite>(x, y);
    s->makeGraphic(static_cast<int>(w), static_cast<int>(h));
    return s;
}

// Counts draws on each camera by what lands in its draw list.
struct CountingSprite : FlxSprite {
    int destroys = 0;
    void destroy() override {
        // The check comes before the base call, which marks the sprite destroyed. The counter
        // therefore tells how often a live sprite was destroyed, and a repeated call on a dead one
        // adds nothing.
        if (!destroyed()) ++destroys;
        FlxSprite::destroy();
    }
};

using GroupTest = DisplayTest;

} // namespace

TEST_F(GroupTest, SpriteGroupOffsetsOnAddAndRemove) {
    FlxSpriteGroup g(100, 50);
    g.alpha = 0.5;
    g.scrollFactor.set(0, 0);
    auto hud = std::make_shared<FlxCamera>();
    g.cameras = {hud};
    auto a = box(10, 20, 30, 40);
    g.add(a);
    // Joining shifts the member by the group's position: 10 + 100 = 110 and 20 + 50 = 70.
    // Positions in a sprite group are thus absolute, not relative to the group.
    EXPECT_EQ(a->x, 110);
    EXPECT_EQ(a->y, 70);
    EXPECT_EQ(a->alpha, 0.5);
    EXPECT_EQ(a->scrollFactor, FlxPoint(0, 0));
    ASSERT_EQ(a->cameras.size(), 1u);
    // Leaving undoes the shift, 110 - 100 = 10, and takes back the cameras the group had handed
    // out.
    g.remove(a);
    EXPECT_EQ(a->x, 10);
    EXPECT_EQ(a->y, 20);
    EXPECT_TRUE(a->cameras.empty());
    EXPECT_EQ(g.members.size(), 1u); // a null slot without splice
    g.add(a);
    // With the second argument true the slot itself goes, so the list ends up empty instead of
    // holding a null.
    g.remove(a, true);
    EXPECT_TRUE(g.members.empty());
}

TEST_F(GroupTest, SpriteGroupPropagatesWritesBySetterOrAtTheNextSync) {
    FlxSpriteGroup g;
    auto a = box(0, 0, 10, 10), b = box(50, 5, 20, 30);
    g.add(a);
    g.add(b);

    // Members move by the change, not to the value: the group goes from 0 to 10, so b goes from 50
    // to 60.
    g.setX(10);
    EXPECT_EQ(a->x, 10);
    EXPECT_EQ(b->x, 60);
    // A plain field write applies at the next update or draw.
    g.y += 7;
    EXPECT_EQ(a->y, 0);
    // The update notices that y has changed by 7 since the last sync and passes the difference on,
    // taking b from 5 to 12.
    g.update(0);
    EXPECT_EQ(a->y, 7);
    EXPECT_EQ(b->y, 12);
    g.angle = 15;
    g.draw();
    EXPECT_EQ(b->angle, 15);

    // Alpha multiplies by new/old, directly when old is 0.
    for (auto [set, want] : std::vector<std::pair<double, double>>{{0.5, 0.5}, {1, 1}, {0, 0}, {0.6, 0.6}}) {
        // The steps 0.5, 1 and 0 are ratios. From 0 to 0.6 there is no ratio to take, so the
        // members get 0.6 itself; multiplying would leave them invisible for good.
        g.setAlpha(set);
        EXPECT_NEAR(a->alpha, want, 1e-12) << set;
    }
    b->alpha = 0.3; // members keep their own ratio
    g.setAlpha(0.3);
    // The group goes from 0.6 to 0.3, a factor of 0.5, so b goes from 0.3 to 0.15 instead of
    // jumping to the group's value.
    EXPECT_NEAR(b->alpha, 0.15, 1e-12);

    g.setVisible(false);
    EXPECT_FALSE(a->visible);
    g.active = false;
    // Passes on a plain field write without needing an update or a draw.
    g.sync();
    EXPECT_FALSE(b->active);
    g.setColor(0xFF102030);
    EXPECT_EQ(a->color, 0xFF102030u);
    g.setScrollFactor(0.5, 0.25);
    EXPECT_EQ(b->scrollFactor, FlxPoint(0.5, 0.25));
    g.scale.set(2, 2);
    g.sync();
    EXPECT_EQ(a->scale, FlxPoint(2, 2));
    g.kill();
    EXPECT_FALSE(a->alive);
    EXPECT_FALSE(b->exists);
    g.revive();
    EXPECT_TRUE(b->exists);
}

TEST_F(GroupTest, SpriteGroupSizeFromMembersAndCentring) {
    FlxSpriteGroup g;
    g.sync();
    // With no members there are no edges to measure, and the size has to come out as 0.
    EXPECT_EQ(g.width, 0);
    g.add(box(10, 0, 30, 10));
    g.add(box(100, 40, 20, 5));
    // The size spans the outer edges of the members: x from 10 to 120 gives 110, y from 0 to 45
    // gives 45.
    EXPECT_EQ(g.width, 110);
    EXPECT_EQ(g.height, 45);
    g.screenCenter(FlxAxes::X);
    // The measured width sets the group's x to 585, but the 10 by which the first member is inset
    // is not taken off, so that member lands at 595.
    EXPECT_EQ(g.x, (1280 - 110) / 2.0);
    EXPECT_EQ(g.members[0]->x, 10 + g.x);
    g.members[1]->x += 10;
    g.sync();
    EXPECT_EQ(g.width, 120);
}

TEST_F(GroupTest, MembershipNullSlotsAndRecycling) {
    FlxTypedGroup<CountingSprite> g1, g2;
    auto a = std::make_shared<CountingSprite>(), b = std::make_shared<CountingSprite>();
    g1.add(a);
    g1.add(a);
    g1.add(b);
    // The second add of a is ignored, as a member can be in a group just once.
    EXPECT_EQ(g1.length(), 2);
    g2.add(a);
    g1.remove(a);
    // Removal without splicing keeps the slot, so b does not move while the group may be in use.
    EXPECT_EQ(g1.members[0], nullptr);
    // The first null slot is reused.
    auto c = std::make_shared<CountingSprite>();
    g1.add(c);
    EXPECT_EQ(g1.members[0], c);
    g1.update(0.1);
    g1.draw();

    // In two groups, destroyed once.
    g1.add(a);
    g1.destroy();
    g2.destroy();
    EXPECT_EQ(a->destroys, 1);
    EXPECT_EQ(b->destroys, 1);

    FlxTypedGroup<FlxSprite> pool;
    int made = 0;
    auto factory = [&] {
        ++made;
        return std::make_shared<FlxSprite>();
    };
    // The pool is empty, so the factory has to make this one.
    auto first = pool.recycle(factory);
    first->kill();
    // A killed member is handed back and revived in place of calling the factory.
    EXPECT_EQ(pool.recycle(factory), first);
    EXPECT_TRUE(first->exists);
    // The first sprite is in use again, so a second one is made, which brings made to 2.
    pool.recycle(factory);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(pool.countLiving(), 2);
}

TEST_F(GroupTest, SortByYIsStableAndTakesNaN) {
    FlxTypedGroup<FlxSprite> g;
    // Two equal values at places 0 and 3 show whether the sort is stable, and the NaN would break
    // the ordering of a plain less-than comparison.
    const double ys[] = {5, std::numeric_limits<double>::quiet_NaN(), 1, 5, -2};
    std::vector<std::shared_ptr<FlxSprite>> made;
    for (double y : ys)
        made.push_back(g.add(box(0, y, 1, 1)));
    // A null slot in the middle: the comparison must not follow it, and it has to end up last.
    g.members.insert(g.members.begin() + 2, nullptr);
    g.sort(FlxSort::byY<std::shared_ptr<FlxSprite>>, FlxSort::ASCENDING);
    std::vector<std::shared_ptr<FlxSprite>> want = {made[4], made[2], made[0], made[3], made[1], nullptr};
    EXPECT_EQ(g.members, want);
    g.sort(FlxSort::byY<std::shared_ptr<FlxSprite>>, FlxSort::DESCENDING);
    // Descending is not the ascending list turned round: the two fives keep the order they were
    // added in, and the null stays last. NaN counts as above every number, so here it comes first.
    want = {made[1], made[0], made[3], made[2], made[4], nullptr};
    EXPECT_EQ(g.members, want);
}

TEST_F(GroupTest, CamerasAreInheritedAtDrawTime) {
    auto hud = FlxG::cameras.add(std::make_shared<FlxCamera>());
    FlxTypedGroup<FlxSprite> notes;
    notes.cameras = {hud};
    auto early = notes.add(box(0, 0, 4, 4));
    auto own = box(0, 0, 4, 4);
    own->cameras = {cam};
    notes.add(own);
    auto loose = box(0, 0, 4, 4);
    // Added after the group's cameras were set, and still on them.
    auto late = notes.add(box(0, 0, 4, 4));
    FlxGroup outer;
    // The group lives on the stack, so the shared pointer gets a deleter that does nothing. The
    // group is declared before outer and therefore outlives it.
    outer.add(std::shared_ptr<FlxBasic>(&notes, [](FlxBasic*) {}));
    outer.draw();
    // Drawn after the group and in no group itself, so it shows that the group's cameras do not
    // remain in force once its draw is over.
    loose->draw();
    // The HUD gets early and late. The member with cameras of its own and the loose sprite go to
    // cam.
    EXPECT_EQ(hud->drawList.quads.size(), 2u);
    EXPECT_EQ(cam->drawList.quads.size(), 2u);
    // The two on the HUD share a texture and batch.
    EXPECT_EQ(hud->drawList.batches.size(), 1u);
}

TEST_F(GroupTest, DestroyedMembersLeaveAtTheEndOfTheFrame) {
    auto state = std::make_shared<FlxState>();
    FlxGame game(1280, 720, [state] { return state; });
    // One step first, so that the state is running before members are added to it.
    game.step(1.0 / 60);
    auto popup = box(0, 0, 4, 4);
    state->add(popup);
    auto inner = std::make_shared<FlxSpriteGroup>();
    auto glyph = inner->add(box(0, 0, 4, 4));
    state->add(inner);
    auto kept = state->add(box(0, 0, 4, 4));
    popup->destroy();
    glyph->destroy();
    // Destroyed members still count until the frame ends; taking them out at once would move the
    // slots under whoever is walking the list.
    EXPECT_EQ(state->length(), 3);
    game.step(1.0 / 60);
    EXPECT_EQ(state->members, (std::vector<std::shared_ptr<FlxBasic>>{inner, kept}));
    // The sweep reaches nested groups too: the glyph was a member of inner, not of the state.
    EXPECT_EQ(inner->length(), 0);
    // The destroyed object itself stays readable.
    EXPECT_EQ(popup->width, 4);
}

namespace {
// Stands in for a member group and counts how often the sweep comes to it. The base method is not
// called, since there is nothing to sweep.
struct SweepCounter : FlxBasic {
    int sweeps = 0;
    void sweepDestroyed() override { ++sweeps; }
};
} // namespace

// The sweep looks at the members only in frames after something was destroyed, or a destroyed object joined.
TEST_F(GroupTest, TheEndOfFrameSweepSkipsFramesThatDestroyedNothing) {
    auto state = std::make_shared<FlxState>();
    FlxGame game(1280, 720, [state] { return state; });
    auto watched = std::make_shared<SweepCounter>();
    state->add(watched);
    game.step(1.0 / 60, 2);
    // The first frames may sweep for reasons of their own, so counting starts after them.
    watched->sweeps = 0;
    game.step(1.0 / 60, 3);
    EXPECT_EQ(watched->sweeps, 0);

    box(0, 0, 4, 4)->destroy(); // in no group
    game.step(1.0 / 60, 3);
    // One sweep in three frames: the destruction asks for it, and the request is used up by the
    // first. The destroyed box is in no group, so the request is general and not tied to one list.
    EXPECT_EQ(watched->sweeps, 1);

    auto late = box(0, 0, 4, 4);
    late->destroy();
    // This frame uses up the sweep asked for by the destruction, so the one counted below can come
    // only from adding the dead sprite.
    game.step(1.0 / 60);
    watched->sweeps = 0;
    state->add(late);
    game.step(1.0 / 60);
    EXPECT_EQ(watched->sweeps, 1);
    EXPECT_FALSE(state->contains(late));
}

// A group that defers splices leaves the other members in their slots when one leaves; every look through
// the group, and every walk, sees the list closed up, in order.
TEST_F(GroupTest, DeferredSplicesLeaveTheOthersInPlaceAndCloseBeforeAnyLook) {
    struct Case {
        const char* what;
        std::function<void(FlxTypedGroup<FlxSprite>&)> look;
    };
    const std::vector<Case> cases = {
        {"length", [](auto& g) { EXPECT_EQ(g.length(), 4); }},
        {"by index", [](auto& g) { EXPECT_EQ(g.reflectMemberCount(), 4); }},
        {"update", [](auto& g) { g.update(0); }},
        {"draw", [](auto& g) { g.draw(); }},
        {"sort", [](auto& g) { g.sort([](int, auto&, auto&) { return 0; }); }},
        {"sweep", [](auto& g) { g.sweepDestroyed(); }},
    };
    for (auto& c : cases) {
        FlxTypedGroup<FlxSprite> g;
        g.deferSplice = true;
        std::vector<std::shared_ptr<FlxSprite>> s;
        for (int i = 0; i < 6; ++i)
            s.push_back(g.add(box(i, 0, 4, 4)));
        g.remove(s[0], true);
        g.remove(s[3], true);
        // Members 0 and 3 have left, yet 1 and 5 are still in their old slots, so a removal does
        // not have to shift the rest of the list.
        EXPECT_EQ(g.members[1], s[1]) << c.what;
        EXPECT_EQ(g.members[5], s[5]) << c.what;
        EXPECT_FALSE(g.contains(s[3])) << c.what;
        // The index counts as if the gaps were closed: of 1, 2, 4 and 5, the one at place 2 is 4.
        EXPECT_EQ(g.reflectMember(2), s[4]) << c.what;
        c.look(g);
        EXPECT_EQ(g.members, (std::vector<std::shared_ptr<FlxSprite>>{s[1], s[2], s[4], s[5]})) << c.what;
    }

    // A new member goes after the others, not into a gap; a plain null slot is still reused.
    FlxTypedGroup<FlxSprite> g;
    g.deferSplice = true;
    auto a = g.add(box(0, 0, 4, 4)), b = g.add(box(1, 0, 4, 4)), c = g.add(box(2, 0, 4, 4));
    g.remove(a, true);
    auto d = g.add(box(3, 0, 4, 4));
    // The order is b, c, d, so d is at 2. Had it been put into the gap left by a, it would have
    // come first.
    EXPECT_EQ(g.reflectMember(2), d);
    // Leaves a real null slot, unlike the splice of c on the next line. The add after them fills
    // the slot of b with e, and the gap of c disappears.
    g.remove(b);
    g.remove(c, true);
    auto e = g.add(box(4, 0, 4, 4));
    EXPECT_EQ(g.members, (std::vector<std::shared_ptr<FlxSprite>>{e, d}));
    g.insert(1, a);
    EXPECT_EQ(g.members, (std::vector<std::shared_ptr<FlxSprite>>{e, a, d}));
    g.remove(e, true);
    g.remove(a, true);
    // Comes back after its own deferred removal and goes to the end, after d. A stale record of
    // its old place would make the add do nothing or count it twice.
    g.add(a);
    EXPECT_EQ(g.length(), 2);
    EXPECT_EQ(g.members, (std::vector<std::shared_ptr<FlxSprite>>{d, a}));
}

TEST_F(GroupTest, AnUnrenderedCameraKeepsOnlyOneFrameOfQuads) {
    auto state = std::make_shared<FlxState>();
    FlxGame game(1280, 720, [state] { return state; });
    // Not added to the game's cameras, so nothing renders it and empties its list afterwards.
    // After five frames of drawing it still has one quad, since the queue does not pile up from
    // frame to frame.
    auto offList = std::make_shared<FlxCamera>();
    auto s = box(0, 0, 4, 4);
    s->cameras = {offList};
    state->add(s);
    game.step(1.0 / 60, 5);
    EXPECT_EQ(offList->drawList.quads.size(), 1u);
}

namespace {
// Records its updates and runs a change of the group from inside its own update.
struct Actor : FlxBasic {
    // Not owned and not checked for null, so it has to be set before the first update.
    std::vector<std::string>* log = nullptr;
    std::string name;
    std::function<void()> onUpdate;
    void update(double) override {
        log->push_back(name);
        // The callback is taken out of the field before it runs, so it runs once, even if it walks
        // the group again or replaces onUpdate.
        if (auto fn = std::exchange(onUpdate, nullptr)) fn();
    }
};
} // namespace

// A walk sees the members as they stood when it began, whatever its members do to the group meanwhile.
TEST_F(GroupTest, WalksSeeTheMembersAsTheyWereWhenTheyBegan) {
    struct Case {
        const char* what;
        // Runs in the update of member 1 (of 0..3).
        std::function<void(FlxTypedGroup<Actor>&, std::vector<std::shared_ptr<Actor>>&)> change;
        // What the walk logs while the change happens inside it.
        std::vector<std::string> walked;
        std::vector<std::string> after; // the next walk
    };
    // Actors made here have no log yet; one added during a walk gets it right after the change.
    auto named = [](const std::string& n) {
        auto a = std::make_shared<Actor>();
        a->name = n;
        return a;
    };
    const Case cases[] = {
        {"an added member waits for the next walk",
         [&](auto& g, auto&) { g.add(named("new")); },
         {"0", "1", "2", "3"},
         {"0", "1", "2", "3", "new"}},
        {"a removed member is still walked once",
         [](auto& g, auto& m) { g.remove(m[2]); },
         {"0", "1", "2", "3"},
         {"0", "1", "3"}},
        {"spliced out, and the list gave up its last reference to it",
         [](auto& g, auto& m) {
             // Both the group and the test give up their references, so the walk in progress has
             // to keep member 3 alive itself until its turn.
             g.remove(m[3], true);
             m[3].reset();
         },
         {"0", "1", "2", "3"},
         {"0", "1", "2"}},
        {"a destroyed member is skipped at once",
         [](auto&, auto& m) { m[2]->destroy(); },
         {"0", "1", "3"},
         {"0", "1", "3"}},
        {"cleared", [](auto& g, auto&) { g.clear(); }, {"0", "1", "2", "3"}, {}},
        {"sorted backwards",
         [](auto& g, auto&) {
             // Negative for the larger name turns the order round. The walk under way still
             // finishes in the old order, and the next one uses the new.
             g.sort([](int, const std::shared_ptr<Actor>& a, const std::shared_ptr<Actor>& b) {
                 return a->name > b->name ? -1 : a->name < b->name ? 1 : 0;
             });
         },
         {"0", "1", "2", "3"},
         {"3", "2", "1", "0"}},
        {"many added, so the list moves in memory",
         [&](auto& g, auto&) {
             for (int i = 0; i < 100; ++i)
                 g.add(named("n"))->active = false;
         },
         {"0", "1", "2", "3"},
         {"0", "1", "2", "3"}},
        {"the same group walked again from inside",
         [](auto& g, auto&) {
             // The inner walk runs to its end inside the update of member 1, and then the outer
             // one goes on with 2. The two may not share a position.
             g.forEach([&](const std::shared_ptr<Actor>& a) { a->log->push_back("inner " + a->name); });
         },
         {"0", "1", "inner 0", "inner 1", "inner 2", "inner 3", "2", "3"},
         {"0", "1", "2", "3"}},
    };
    for (auto& c : cases) {
        std::vector<std::string> log;
        FlxTypedGroup<Actor> g;
        std::vector<std::shared_ptr<Actor>> m;
        for (int i = 0; i < 4; ++i) {
            m.push_back(named(std::to_string(i)));
            g.add(m.back());
        }
        for (auto& a : m)
            a->log = &log;
        g.forEach([&](const std::shared_ptr<Actor>& a) { a->log = &log; });
        m[1]->onUpdate = [&] {
            c.change(g, m);
            // Covers members the change has added; without a log they would write through a null
            // pointer in the next walk.
            for (auto& a : g.members)
                if (a) a->log = &log;
        };
        g.update(0);
        EXPECT_EQ(log, c.walked) << c.what;
        log.clear();
        // Takes out the destroyed member, as the end of a frame would, before the second walk.
        g.sweepDestroyed();
        g.update(0);
        EXPECT_EQ(log, c.after) << c.what;
    }
}

TEST_F(GroupTest, ForEachReferencesStayGoodWhileTheCallbackGrowsTheGroup) {
    FlxTypedGroup<FlxSprite> g;
    for (int i = 0; i < 3; ++i)
        g.add(std::make_shared<FlxSprite>(i, 0));
    std::vector<double> seen;
    // The callback gets a reference. If it pointed into the members list, the growth inside the
    // callback would leave it dangling by the time x is read.
    g.forEach([&](const std::shared_ptr<FlxSprite>& s) {
        for (int i = 0; i < 50; ++i)
            g.add(std::make_shared<FlxSprite>());
        seen.push_back(s->x); // read after the list has grown
    });
    EXPECT_EQ(seen, (std::vector<double>{0, 1, 2}));
    // Three callbacks of fifty each make 150, plus the first three. Members added during the walk
    // are not visited, or it would never end.
    EXPECT_EQ(g.length(), 153);
}

// Membership stays right through every kind of change, including one made to the list directly.
TEST_F(GroupTest, MembershipIndexFollowsEveryChange) {
    FlxTypedGroup<FlxSprite> g;
    std::vector<std::shared_ptr<FlxSprite>> s;
    for (int i = 0; i < 6; ++i)
        s.push_back(std::make_shared<FlxSprite>());
    for (int i = 0; i < 4; ++i)
        g.add(s[static_cast<size_t>(i)]);
    // Leaves holes at places 1 and 2. The next two adds, s[4] and s[5], fill them in that order,
    // and s[1] then goes to the end.
    g.remove(s[1]);
    g.remove(s[2]);
    EXPECT_FALSE(g.contains(s[1]));
    // Holes fill first, lowest first, then the list grows.
    g.add(s[4]);
    g.add(s[5]);
    g.add(s[1]);
    EXPECT_EQ(g.members, (std::vector<std::shared_ptr<FlxSprite>>{s[0], s[4], s[5], s[3], s[1]}));
    g.insert(0, s[2]);
    EXPECT_EQ(g.length(), 6);
    // Inserting a member that is already there neither moves nor doubles it.
    g.insert(0, s[2]); // already there
    EXPECT_EQ(g.length(), 6);
    g.remove(s[0], true);
    EXPECT_FALSE(g.contains(s[0]));
    // A change made straight to the list is noticed.
    g.members.erase(g.members.begin());
    // Any lookup kept beside the list is out of date after the direct erase, and still the answer
    // has to follow the list itself.
    EXPECT_FALSE(g.contains(s[2]));
    g.add(s[2]);
    EXPECT_EQ(g.members.back(), s[2]);
    EXPECT_EQ(g.length(), 5);
    g.members.push_back(s[0]);
    // It was pushed into the list by hand a moment ago, so this add has to find it and leave the
    // length at 6.
    g.add(s[0]);
    EXPECT_EQ(g.length(), 6);
    g.clear();
    EXPECT_FALSE(g.contains(s[3]));
    // Clearing also forgets who was in the group; otherwise this add would be taken for a repeat.
    g.add(s[3]);
    EXPECT_EQ(g.length(), 1);
}

// Members taken out together leave the others findable and removable at their new places, also in a group
// that defers its splices.
TEST_F(GroupTest, MembersTakenOutTogetherLeaveTheOthersRemovable) {
    for (bool deferred : {false, true}) {
        SCOPED_TRACE(deferred ? "deferred splices" : "plain");
        FlxTypedGroup<FlxSprite> g;
        g.deferSplice = deferred;
        std::vector<std::shared_ptr<FlxSprite>> s;
        for (int i = 0; i < 8; ++i)
            s.push_back(g.add(std::make_shared<FlxSprite>()));
        // In the deferred round this leaves a gap behind, so removeWhere has to work on a list
        // that is not closed up.
        g.remove(s[6], true);
        g.removeWhere([&](const std::shared_ptr<FlxSprite>& m) { return m == s[1] || m == s[4]; });
        EXPECT_FALSE(g.contains(s[1]));
        EXPECT_FALSE(g.contains(s[4]));
        EXPECT_EQ(g.length(), 5);
        // Member 5 now stands three places from the start, not five. A place remembered from
        // before removeWhere would hit another member.
        g.remove(s[5], true);
        g.remove(s[2]);
        // The null slot left by s[2] counts towards the length: s[0], null, s[3] and s[7] make 4.
        EXPECT_EQ(g.length(), 4); // closes deferred gaps
        EXPECT_EQ(g.members, (std::vector<std::shared_ptr<FlxSprite>>{s[0], nullptr, s[3], s[7]}));
        g.add(s[1]);
        EXPECT_EQ(g.members, (std::vector<std::shared_ptr<FlxSprite>>{s[0], s[1], s[3], s[7]}));
    }
}
