// Script access by name: dotted paths on the gameplay screen and on classes, group and array members, and
// the remembered-object chains.
#include "platform/reflect/Reflect.h"
#include "unit/scripting/ScriptFixture.h"

namespace {

// Each test drives the functions of properties.lua through the host, so a path or value makes the
// full trip from C++ into Lua, back into the game's objects and out again as a result. The screen
// they act on comes from the base fixture, and a fresh host is loaded for every test.
class PropertyFunctionsTest : public ScriptFixture {
protected:
    std::shared_ptr<TembraLua> host;
    void SetUp() override {
        ScriptFixture::SetUp();
        host = load("properties.lua");
        ASSERT_TRUE(host->isOpen());
    }
    Dynamic read(const Dynamic& path) { return host->call("read", {path}); }
};

// A path that cannot be followed reads as nil and raises nothing, whether a name is unknown, a
// segment is empty as in "boyfriend..x", or the path is a number or nil instead of a string.
TEST_F(PropertyFunctionsTest, PathsReadTheScreenAndTheObjectsItHolds) {
    screen->boyfriend->x = 770;
    const std::pair<Dynamic, Dynamic> cases[] = {
        {"health", 1.0},
        {"boyfriend.x", 770.0},
        {"boyfriend.scale.y", 1.0},
        {"notes.length", 3},
        {"curSong", "test"},
        {"", Dynamic()},
        {"nothingHere", Dynamic()},
        {"nothingHere.x", Dynamic()},
        {"boyfriend..x", Dynamic()},
        {"boyfriend.", Dynamic()},
        {"boyfriend.noSuchField", Dynamic()},
        {5, Dynamic()},
        {Dynamic(), Dynamic()},
    };
    for (const auto& [path, value] : cases)
        EXPECT_EQ(read(path), value) << path.toString();
    // Objects do not cross; the script sees nil and the trace says why.
    EXPECT_TRUE(read("boyfriend").isNull());
    EXPECT_TRUE(traced("cannot reach a script"));
    // Arrays reached by path are copies of their elements for the script.
    Dynamic events = read("eventNotes");
    // Two indexes are needed because each event is itself an array: the first picks the event, the
    // second its item.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1][2], Dynamic("Add Camera Zoom"));
}

// The field's own type decides the conversion: text gives its leading number, so "0.25 and more"
// stores 0.25, a whole-number field drops the fraction of 2.9 and stores 2, and a string field
// turns 12 into "12".
TEST_F(PropertyFunctionsTest, WritesGoThroughSettersAndConvertToTheFieldsKind) {
    host->call("write", {"boyfriend.x", 100});
    EXPECT_EQ(screen->boyfriend->x, 100);
    host->call("write", {"boyfriend.alpha", 5});
    EXPECT_EQ(screen->boyfriend->alpha, 1) << "the alpha setter clamps";
    host->call("write", {"health", "0.25 and more"});
    EXPECT_EQ(screen->health, 0.25);
    host->call("write", {"songScore", 2.9});
    EXPECT_EQ(screen->songScore, 2);
    host->call("write", {"curSong", 12});
    EXPECT_EQ(screen->curSong, "12");
    host->call("write", {"lanes", Dynamic::array({3, 2})});
    EXPECT_EQ(screen->lanes, (std::vector<double>{3, 2}));

    // A field the game holds an object in keeps it.
    auto bf = screen->boyfriend;
    host->call("write", {"boyfriend", 0});
    EXPECT_EQ(screen->boyfriend, bf);

    // Paths that lead nowhere write nothing; a name an object does not declare is a script error.
    for (const char* path : {"", "nothingHere.x", "boyfriend..x", "boyfriend."})
        EXPECT_TRUE(host->call("write", {path, 1}).isNull()) << path;
    // The error comes back as the call's string result, not as a C++ exception, and names just the
    // last segment, so both paths give the same text.
    for (const char* path : {"boyfriend.noSuchField", "noSuchField"}) {
        Dynamic error = host->call("write", {path, 1});
        ASSERT_TRUE(error.isString()) << path;
        EXPECT_NE(error.asString().find("Invalid field:noSuchField"), std::string::npos) << error.asString();
    }
}

// An unknown class or static gives nil for writes as well as reads, unlike an undeclared field on
// an object, where a write is an error.
TEST_F(PropertyFunctionsTest, ClassStaticsByRegisteredName) {
    PlayState::isStoryMode = true;
    EXPECT_EQ(host->call("readClass", {"PlayState", "isStoryMode"}), Dynamic(true));
    PlayState::isStoryMode = false;
    EXPECT_EQ(host->call("readClass", {"Conductor", "bpm"}), Dynamic(Conductor::bpm));
    EXPECT_EQ(host->call("readClass", {"TembraLua", "Function_Stop"}), Dynamic(1));
    EXPECT_TRUE(host->call("readClass", {"NoSuchClass", "x"}).isNull());
    EXPECT_TRUE(host->call("readClass", {"PlayState", "noSuchStatic"}).isNull());

    // The tempo is a static that outlives this test, so it is saved here and put back after the
    // write.
    double bpm = Conductor::bpm;
    host->call("writeClass", {"Conductor", "bpm", 180});
    EXPECT_EQ(Conductor::bpm, 180);
    Conductor::bpm = bpm;
    EXPECT_TRUE(host->call("writeClass", {"NoSuchClass", "x", 1}).isNull());
    EXPECT_TRUE(host->call("writeClass", {"PlayState", "noSuchStatic", 1}).isNull());

    // The callback protocol reads the statics as they stand.
    host->call("writeClass", {"TembraLua", "Function_Continue", 5});
    EXPECT_EQ(ScriptHost::Function_Continue, 5);
    // A callback the script does not define answers with the current Function_Continue, so the
    // value just written, 5, comes back instead of a built-in constant.
    EXPECT_EQ(host->call("noSuchCallback", {}), Dynamic(5));
}

TEST_F(PropertyFunctionsTest, GroupMembersAndArrayElements) {
    // The key's type depends on the container: group members take a field name, array elements a
    // whole-number index. A numeric string is not converted, so "1" finds nothing where 1 finds
    // -1.
    struct Case {
        const char* container;
        int index;
        Dynamic key;
        Dynamic value;
    };
    const Case cases[] = {
        {"notes", 0, "strumTime", 1000.0},
        {"notes", 2, "noteData", 3},
        {"notes", 3, "strumTime", Dynamic()},
        {"notes", -1, "strumTime", Dynamic()},
        {"eventNotes", 1, 1, -1},
        {"eventNotes", 1, 2, "Add Camera Zoom"},
        {"eventNotes", 1, 300, Dynamic()},
        {"eventNotes", 1, "1", Dynamic()},
        {"eventNotes", 5, 1, Dynamic()},
        {"lanes", 2, "length", Dynamic()},
        {"nothingHere", 0, "x", Dynamic()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host->call("readMember", {c.container, c.index, c.key}), c.value)
            << c.container << "[" << c.index << "]." << c.key.toString();

    host->call("writeMember", {"notes", 1, "strumTime", 1500});
    EXPECT_EQ(screen->notes->members[1]->strumTime, 1500);
    host->call("writeMember", {"eventNotes", 0, 3, "changed"});
    EXPECT_EQ(screen->eventNotes[0][3], Dynamic("changed"));
    // Writing past the end of an inner array extends it to reach the index, so index 6 leaves 7
    // items. The outer container does not grow: index 9 of eventNotes below writes nothing.
    host->call("writeMember", {"eventNotes", 0, 6, "grown"});
    EXPECT_EQ(screen->eventNotes[0].size(), 7u);
    EXPECT_TRUE(host->call("writeMember", {"eventNotes", 9, 0, "x"}).isNull());
    EXPECT_TRUE(host->call("writeMember", {"notes", 9, "strumTime", 1}).isNull());
}

// Removal takes the member out of the list instead of leaving an empty place, so later members
// move down one index. The notes go from three to two to one, and the one first at index 2 ends at
// index 0.
TEST_F(PropertyFunctionsTest, RemovingFromAGroupKillsSplicesAndDestroysUnlessSkipped) {
    // Both notes are held here so their flags can still be checked once the group has let go of
    // them.
    auto first = screen->notes->members[0];
    auto second = screen->notes->members[1];
    host->call("remove", {"notes", 0});
    EXPECT_FALSE(first->alive);
    EXPECT_FALSE(first->exists);
    ASSERT_EQ(screen->notes->members.size(), 2u);
    EXPECT_EQ(screen->notes->members[0], second);

    // With the two extra arguments the note leaves the group but is neither killed nor destroyed,
    // so whoever still holds it can go on using it.
    host->call("remove", {"notes", 0, true, true});
    EXPECT_TRUE(second->alive);
    EXPECT_TRUE(second->exists);
    ASSERT_EQ(screen->notes->members.size(), 1u);
    EXPECT_EQ(host->call("readMember", {"notes", 0, "noteData"}), Dynamic(3));

    // Arrays lose their first element equal to the one at the index; nothing happens past the end or on nil.
    host->call("remove", {"eventNotes", 0});
    ASSERT_EQ(screen->eventNotes.size(), 1u);
    EXPECT_EQ(screen->eventNotes[0][2], Dynamic("Add Camera Zoom"));
    host->call("remove", {"notes", 7});
    host->call("remove", {"nothingHere", 0});
    EXPECT_EQ(screen->notes->members.size(), 1u);
}

// A script stores an object under a tag in one call and reaches on from it in a later one; the
// tags live in the host's accessedProps. This is how scripts work with objects that cannot cross
// as values, and writes through a tag change the game's own object, as scale.x going from 1 to 2
// shows.
TEST_F(PropertyFunctionsTest, RememberedObjectsWalkAChainOverSeveralCalls) {
    screen->boyfriend->x = 321;
    screen->boyfriend->scale.set(1, 1.5);
    Dynamic r = host->call("scaleChain", {});
    EXPECT_EQ(r["x"], Dynamic(321.0));
    EXPECT_EQ(r["direct"], r["x"]);
    EXPECT_EQ(r["scaleY"], Dynamic(1.5));
    EXPECT_EQ(screen->boyfriend->scale.x, 2);

    host->call("groupChains", {});
    EXPECT_EQ(host->accessedProps["lane"], Dynamic(3));
    EXPECT_EQ(screen->eventNotes[0][3], Dynamic("edited")) << "the remembered array is the live one";
    EXPECT_EQ(host->accessedProps["events"], Dynamic(4000)) << "the chain moved to the element's item";
    EXPECT_EQ(host->accessedProps.count("missing"), 0u);

    // Using a tag that was never stored gives nothing back and must not create an entry for it.
    EXPECT_EQ(host->call("unknownTags", {}).size(), 0u);
    EXPECT_EQ(host->accessedProps.count("nobody"), 0u);

    // One tempo change at 140 gives the chain that starts from a class something to reach; the map
    // is static, so it is emptied again afterwards.
    Conductor::bpmChangeMap = {{0, 0.0, 140}};
    host->call("classChain", {});
    EXPECT_EQ(host->accessedProps["tempo"], Dynamic(140.0));
    Conductor::bpmChangeMap.clear();

    // Stopping the script drops every remembered object, so a stopped host keeps none of them
    // alive through its tags.
    host->stop();
    EXPECT_TRUE(host->accessedProps.empty());
}

} // namespace
