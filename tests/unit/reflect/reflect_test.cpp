/*
 * Drives the reflection layer the way scripts do: values are read, written and called through
 * string names and paths, and the results are compared with the C++ objects behind them. Toy
 * classes registered by a shared fixture cover paths, arrays, groups, statics and conversions with
 * known defaults, while later tests repeat the checks on real framework objects. One test walks
 * the whole registry and fails if a listed instance field was never read, so a newly registered
 * class may need a sample there. Several tests change process-wide state, such as statics, the
 * trace sink and FlxG, and put it back before they end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "core/Conductor.h"
#include "core/CustomFadeTransition.h"
#include "core/LoadingState.h"
#include "core/Song.h"
#include "frontend/FreeplayState.h"
#include "frontend/MenuCharacter.h"
#include "frontend/MenuItem.h"
#include "frontend/ResetScoreSubState.h"
#include "gameplay/AchievementObject.h"
#include "gameplay/Note.h"
#include "gameplay/StrumNote.h"
#include "platform/app/Application.h"
#include "platform/app/FlxG.h"
#include "platform/app/FlxState.h"
#include "platform/camera/FlxCamera.h"
#include "platform/display/FlxGroup.h"
#include "platform/display/FlxSpriteGroup.h"
#include "platform/input/KeyboardManager.h"
#include "platform/input/MouseManager.h"
#include "platform/reflect/Builder.h"
#include "platform/reflect/Reflect.h"
#include "platform/render/FlxShader.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/text/FlxBar.h"
#include "platform/text/FlxText.h"
#include "platform/tween/FlxTween.h"
#include "platform/util/Trace.h"
#include "scripting/TembraLua.h"
#include "sprites/AttachedSprite.h"
#include "sprites/BGSprite.h"
#include "sprites/Character.h"
#include "sprites/DialogueBox.h"
#include "sprites/DialogueBoxQuorl.h"

namespace {

// Registered as a struct: scripts get an object attached to the owner's storage, it does not cross
// to Lua as a table, and a record cannot be assigned to it.
struct ToyPoint {
    double x = 0, y = 0;
};

// Registered as a record, in contrast to ToyPoint: it crosses to Lua as a table, and a script's
// record can be converted into it.
struct ToyTempo {
    int32_t stepTime = 0;
    double bpm = 100;
};

// Holds fields of the many kinds the registry has to convert. The default values double as
// expected results in the tests below, so changing one, for example count = 3, means changing the
// case tables too.
class Toy : public FlxBasic {
public:
    const char* className() const override { return "test.Toy"; }
    int count = 3;
    double speed = 1.5;
    bool flag = false;
    std::string name = "toy";
    std::optional<std::string> label;
    uint32_t color = 0xFFFFFFFF;
    Dynamic data;
    std::vector<int> numbers{1, 2, 3};
    std::vector<bool> keys{false, true};
    std::vector<std::string> words;
    std::vector<std::vector<int>> grid{{1, 2}, {3, 4}};
    std::vector<ToyPoint> points{{1, 2}};
    std::vector<ToyTempo> tempos{{0, 120}};
    std::vector<std::shared_ptr<Toy>> others;
    std::shared_ptr<Toy> partner;
    // Has the same type as partner but is registered with NullWrite::StoreNull, so the two fields
    // show the difference between refusing null and storing it.
    std::shared_ptr<Toy> optionalPartner;
    ToyPoint scale{1, 1};
    std::map<std::string, int> lookup{{"a", 1}};
    bool wasHit = true;
    int bumps = 0;
    int setterCalls = 0;

    double alpha() const { return alpha_; }
    // Counts its calls so that a test can tell a write through the setter from a direct store.
    // Values are clamped to 0..1, so writing 5 reads back as 1 and -1 as 0.
    void setAlpha(double a) {
        ++setterCalls;
        alpha_ = std::clamp(a, 0.0, 1.0);
    }
    // Returns the new running total, not the step: from 0, bump(3, true) gives 6, and bump(1,
    // false) after it gives 7.
    int bump(int by, bool twice) { return bumps += twice ? 2 * by : by; }

    // Shared by every test in the process, so a test that changes these statics has to restore
    // them.
    static int total;
    static std::string stage;
    static std::vector<std::string> playlist;

private:
    double alpha_ = 1;
};
int Toy::total = 7;
std::string Toy::stage = "stage";
std::vector<std::string> Toy::playlist{"a", "b"};

// Its table names Toy as the base, so a ToyChild also has Toy's fields and is accepted wherever a
// Toy is expected.
class ToyChild : public Toy {
public:
    const char* className() const override { return "test.ToyChild"; }
    int extra = 9;
};

// A sprite group holds its members in a group of its own but is not a group itself.
class ToySpriteGroup : public FlxBasic {
public:
    const char* className() const override { return "test.ToySpriteGroup"; }
    std::shared_ptr<FlxGroup> group = std::make_shared<FlxGroup>();
};

void reflectToys() {
    // The strings are the names scripts use, and the member pointers fix the type each write is
    // converted to.
    REFLECT_STRUCT(ToyPoint, "test.ToyPoint").field("x", &ToyPoint::x).field("y", &ToyPoint::y);

    REFLECT_RECORD(ToyTempo, "test.ToyTempo")
        .field("stepTime", &ToyTempo::stepTime)
        .field("bpm", &ToyTempo::bpm);

    // The third argument names the base table, through which inherited fields such as ID are found
    // on a Toy. A plain field stores directly, readOnly refuses writes, and property goes through
    // the getter and setter. Statics are listed apart, so they are not found on an instance.
    REFLECT_CLASS(Toy, "test.Toy", FlxBasic)
        .field("count", &Toy::count)
        .field("speed", &Toy::speed)
        .field("flag", &Toy::flag)
        .field("name", &Toy::name)
        .field("label", &Toy::label)
        .field("color", &Toy::color)
        .field("data", &Toy::data)
        .field("numbers", &Toy::numbers)
        .field("keys", &Toy::keys)
        .field("words", &Toy::words)
        .field("grid", &Toy::grid)
        .field("points", &Toy::points)
        .field("tempos", &Toy::tempos)
        .field("others", &Toy::others)
        .field("partner", &Toy::partner)
        .field("optionalPartner", &Toy::optionalPartner, NullWrite::StoreNull)
        .field("scale", &Toy::scale)
        .field("lookup", &Toy::lookup)
        .readOnly("wasHit", &Toy::wasHit)
        .readOnly("bumps", &Toy::bumps)
        .property("alpha", &Toy::alpha, &Toy::setAlpha)
        .method("bump", &Toy::bump)
        .staticField("total", &Toy::total)
        .staticField("stage", &Toy::stage)
        .staticField("playlist", &Toy::playlist)
        .staticReadOnly("fixed", [] { return 42; })
        .instantiable();

    REFLECT_CLASS(ToyChild, "test.ToyChild", Toy).field("extra", &ToyChild::extra).instantiable();

    REFLECT_CLASS(ToySpriteGroup, "test.ToySpriteGroup", FlxBasic).field("group", &ToySpriteGroup::group);
}

// Collects trace lines while it lives. The sink holds this, so the object must stay where it was
// built. The destructor removes the sink altogether instead of restoring an earlier one, so two
// captures should not overlap.
struct TraceCapture {
    std::vector<std::string> lines;
    TraceCapture() {
        setTraceSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~TraceCapture() { setTraceSink(nullptr); }
};

// Builds a chain of two toys: toy's partner is friendToy, whose own partner is null. That makes
// partner.count readable as 11, while partner.partner.count meets a null on the way.
struct Fixture {
    std::shared_ptr<Toy> toy = std::make_shared<Toy>();
    std::shared_ptr<Toy> friendToy = std::make_shared<Toy>();
    Dynamic root;
    Fixture() {
        friendToy->count = 11;
        friendToy->name = "friend";
        toy->partner = friendToy;
        // The root shares ownership of the toy, so writes made through paths can be checked on
        // f.toy directly.
        root = Dynamic(ObjectPtr(toy));
    }
};

// Puts strings in quotes so that a failure message tells the text "3" from the number 3.
std::string describe(const Dynamic& v) {
    return v.isString() ? "\"" + v.asString() + "\"" : v.toString();
}

// The toy tables join the game's once per run, as the start-up's lists would add them.
class ReflectToys : public ::testing::Test {
protected:
    // GoogleTest calls this before the first test of a suite, and each alias below gives its tests
    // a suite name of their own. One process can therefore register the toy tables more than once.
    static void SetUpTestSuite() { reflectToys(); }
};
using ReflectArrays = ReflectToys;
using ReflectClasses = ReflectToys;
using ReflectConv = ReflectToys;
using ReflectFramework = ReflectToys;
using ReflectGroups = ReflectToys;
using ReflectPaths = ReflectToys;
using ReflectRegistryWalk = ReflectToys;

TEST_F(ReflectPaths, ReadsFollowFieldsAndGiveNullWhereNothingIsNamed) {
    Fixture f;
    // Expected values are written as Dynamics, so a literal's type matters: 3 expects an Int and
    // 1.0 a Float.
    struct Case {
        const char* path;
        Dynamic expected;
    } cases[] = {
        {"count", 3},
        {"speed", 1.5},
        {"name", "toy"},
        {"label", nullptr},
        {"color", -1}, // an ARGB white keeps its bit pattern as an Int
        {"alpha", 1.0},
        {"scale.x", 1.0},
        {"partner.count", 11},
        {"partner.name", "friend"},
        {"partner.partner.count", nullptr}, // null on the way
        {"numbers.length", 3},
        {"ID", -1}, // a base class's field
        {"nope", nullptr},
        {"total", nullptr}, // statics are not instance names
        {"", nullptr},
        {"partner..count", nullptr},
        {".count", nullptr},
        {"count.", nullptr},
        {"count.x", nullptr},  // a name on a number
        {"lookup.a", nullptr}, // maps do not answer by key
    };
    for (auto& c : cases) {
        Dynamic got = Reflect::getPath(f.root, c.path);
        // The kind is compared along with the value, so a field that reads as the right number in
        // the wrong kind still fails.
        EXPECT_TRUE(got.equals(c.expected) && got.kind() == c.expected.kind())
            << c.path << " read " << describe(got) << ", expected " << describe(c.expected);
    }
    EXPECT_TRUE(Reflect::getPath(f.root, "bump").isFunction()); // methods read as function values
    EXPECT_TRUE(Reflect::getPath(f.root, "lookup").isObject());
}

TEST_F(ReflectPaths, WritesConvertToTheFieldTypeAndRunSetters) {
    // The rows fix the conversion rules. Int drops the fraction toward zero (-2.9 gives -2), reads
    // leading digits ("12abc" gives 12) and saturates (1e12 gives 2147483647). Bool goes by the
    // whole-number part, so 0.5 and the text "true" are both false, while 2 and "1" are true.
    struct Case {
        const char* path;
        Dynamic value;
        Dynamic expected;
    } cases[] = {
        {"count", 2.9, 2},
        {"count", -2.9, -2},
        {"count", "12abc", 12},
        {"count", "0x10", 0},
        {"count", true, 1},
        {"count", nullptr, 0},
        {"count", 1e12, 2147483647},
        {"count", std::nan(""), 0},
        {"speed", "  -2.5e1x", -25.0},
        {"speed", "abc", 0.0},
        {"speed", nullptr, 0.0},
        {"flag", "true", false},
        {"flag", "1", true},
        {"flag", 0.5, false},
        {"flag", 2, true},
        {"name", 300.0, "300"},
        {"name", 2.5, "2.5"},
        {"name", true, "true"},
        {"name", nullptr, ""},
        {"label", 3, "3"},
        {"label", nullptr, nullptr},
        {"data", Dynamic::record({{"a", 1}}), nullptr}, // checked below
        {"alpha", 5, 1.0},                              // the setter clamps
        {"alpha", -1, 0.0},
        {"scale.x", 2, 2.0},
        {"partner.count", "40", 40},
    };
    for (auto& c : cases) {
        // A new fixture for each row, so that a value left by an earlier write cannot make a later
        // row pass.
        Fixture f;
        EXPECT_TRUE(Reflect::setPath(f.root, c.path, c.value)) << c.path;
        if (std::string(c.path) == "data") continue;
        Dynamic got = Reflect::getPath(f.root, c.path);
        EXPECT_TRUE(got.equals(c.expected) && got.kind() == c.expected.kind())
            << c.path << " = " << describe(c.value) << " read back " << describe(got) << ", expected "
            << describe(c.expected);
    }
    Fixture f;
    Reflect::setPath(f.root, "alpha", 0.25);
    EXPECT_EQ(f.toy->alpha(), 0.25);
    // Exactly one call: the write must go through the setter, and only once.
    EXPECT_EQ(f.toy->setterCalls, 1);
    Reflect::setPath(f.root, "scale.y", 3);
    EXPECT_EQ(f.toy->scale.y, 3.0); // the struct is the sprite's own, not a copy
    Dynamic rec = Dynamic::record({{"a", 1}});
    Reflect::setPath(f.root, "data", rec);
    Reflect::setPath(f.root, "data.b", 2); // records take new members
    // Read from the local record, not from the toy: the field shares the record it was given, so a
    // member added through the path shows up here.
    EXPECT_EQ(rec.get("b").asInt(), 2);
}

// Separates two outcomes. A write with no place to go, or to a read-only member, returns false
// without a trace line, while a name the owner does not have throws ReflectError.
TEST_F(ReflectPaths, RefusedAndInvalidWrites) {
    Fixture f;
    TraceCapture traces;
    // Read-only fields and methods take nothing, silently.
    EXPECT_FALSE(Reflect::setPath(f.root, "wasHit", false));
    EXPECT_TRUE(f.toy->wasHit);
    EXPECT_FALSE(Reflect::setPath(f.root, "bump", 1));
    // Nothing to write on: null on the way, a primitive, an empty piece.
    EXPECT_FALSE(Reflect::setPath(f.root, "partner.partner.count", 1));
    EXPECT_FALSE(Reflect::setPath(f.root, "count.x", 1));
    EXPECT_FALSE(Reflect::setPath(f.root, "", 1));
    EXPECT_FALSE(Reflect::setPath(f.root, "partner.", 1));
    // Silence is part of the contract here; object fields given a wrong value differ and trace one
    // line for each refusal.
    EXPECT_EQ(traces.lines.size(), 0u);

    struct Invalid {
        const char* path;
        const char* message;
    } invalid[] = {
        {"nope", "Invalid field:nope"},
        {"total", "Invalid field:total"}, // a static is not an instance name
        {"partner.nope", "Invalid field:nope"},
        {"numbers.foo", "Invalid field:foo"}, // by name on an array
    };
    // The message names only the piece that failed, so partner.nope reports nope and not the whole
    // path.
    for (auto& c : invalid) {
        try {
            Reflect::setPath(f.root, c.path, 1);
            // Reached only if the write returned normally. It records a failure and lets the
            // remaining rows run.
            ADD_FAILURE() << c.path << " did not throw";
        } catch (const ReflectError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST_F(ReflectPaths, ObjectFieldsTakeOnlyInstancesOfTheirClass) {
    Fixture f;
    auto child = std::make_shared<ToyChild>();
    auto basic = std::make_shared<FlxBasic>();
    TraceCapture traces;
    // Null is among the wrong values because partner was registered without StoreNull. The
    // FlxBasic shows that an instance of a base class is not enough, since the field needs a Toy
    // or something derived from it.
    for (Dynamic wrong : {Dynamic(5), Dynamic(), Dynamic("x"), Dynamic(ObjectPtr(basic)), Dynamic::array()}) {
        EXPECT_FALSE(Reflect::setPath(f.root, "partner", wrong)) << describe(wrong);
        EXPECT_EQ(f.toy->partner, f.friendToy);
    }
    EXPECT_EQ(traces.lines.size(), 5u); // one line per refusal
    EXPECT_TRUE(Reflect::setPath(f.root, "partner", Dynamic(ObjectPtr(child))));
    EXPECT_EQ(f.toy->partner, child);

    // A nullable field is cleared by null only; any other kind is refused like anywhere else.
    f.toy->optionalPartner = child;
    // Starts the count afresh, so the 4 below covers this loop alone.
    traces.lines.clear();
    for (Dynamic wrong : {Dynamic(5), Dynamic("x"), Dynamic(ObjectPtr(basic)), Dynamic::array()}) {
        EXPECT_FALSE(Reflect::setPath(f.root, "optionalPartner", wrong)) << describe(wrong);
        EXPECT_EQ(f.toy->optionalPartner, child) << describe(wrong);
    }
    EXPECT_EQ(traces.lines.size(), 4u);
    EXPECT_TRUE(Reflect::setPath(f.root, "optionalPartner", Dynamic()));
    EXPECT_EQ(f.toy->optionalPartner, nullptr);

    // Structs take only a struct of their kind; arrays only arrays.
    EXPECT_FALSE(Reflect::setPath(f.root, "scale", 3));
    // The source is another toy's scale, which is a struct of the same kind and therefore
    // accepted.
    EXPECT_TRUE(
        Reflect::setPath(f.root, "scale", Reflect::getPath(Dynamic(ObjectPtr(f.friendToy)), "scale")));
    EXPECT_FALSE(Reflect::setPath(f.root, "numbers", "1,2"));
    EXPECT_EQ(f.toy->numbers.size(), 3u);
    // One element that cannot convert leaves the whole array as it was.
    EXPECT_FALSE(Reflect::setPath(f.root, "others", Dynamic::array({Dynamic(ObjectPtr(child)), Dynamic(1)})));
    // The first element was a valid ToyChild, so an element-by-element store would have left one
    // entry behind. The empty list shows that everything is converted before the array is
    // replaced.
    EXPECT_TRUE(f.toy->others.empty());
}

TEST_F(ReflectArrays, AreLiveViewsWithTypedEmptiesAndLengthening) {
    Fixture f;
    Dynamic numbers = Reflect::getPath(f.root, "numbers");
    EXPECT_EQ(Reflect::index(numbers, 1).asInt(), 2);
    // The array had three elements, so storing at 5 lengthens it to six: indexes 3 and 4 are
    // filled with 0, and the text "9" is converted to the element type.
    EXPECT_TRUE(Reflect::storeIndex(numbers, 5, "9"));
    EXPECT_EQ(f.toy->numbers, (std::vector<int>{1, 2, 3, 0, 0, 9}));
    EXPECT_FALSE(Reflect::storeIndex(numbers, -1, 4));
    EXPECT_EQ(f.toy->numbers.size(), 6u);

    // A read outside the range gives the empty value of the element type: 0 for ints, false for
    // bools, and null for strings, objects and structs.
    struct Empty {
        const char* field;
        int32_t i;
        Dynamic expected;
    } empties[] = {
        {"numbers", -1, 0},    {"numbers", 99, 0},     {"keys", 5, false},
        {"words", 0, nullptr}, {"others", 0, nullptr}, {"points", 3, nullptr},
    };
    for (auto& e : empties) {
        Dynamic got = Reflect::index(Reflect::getPath(f.root, e.field), e.i);
        EXPECT_TRUE(got.equals(e.expected) && got.kind() == e.expected.kind())
            << e.field << "[" << e.i << "]";
    }
    // A value that is not an array reads as null at any index and refuses a store, without
    // throwing.
    EXPECT_TRUE(Reflect::index(Dynamic(5), 0).isNull());
    EXPECT_FALSE(Reflect::storeIndex(Dynamic("abc"), 0, 1));

    // Nested arrays and structs inside arrays stay attached to the host's storage.
    Dynamic grid = Reflect::getPath(f.root, "grid");
    // The inner index returns a view of the second row, not a copy, so the store lands in the
    // toy's own grid.
    Reflect::storeIndex(Reflect::index(grid, 1), 0, 30);
    EXPECT_EQ(f.toy->grid[1][0], 30);
    Reflect::setProperty(Reflect::index(Reflect::getPath(f.root, "points"), 0), "y", 8);
    EXPECT_EQ(f.toy->points[0].y, 8.0);

    // Replacing a string array converts each element by its string form.
    Reflect::setPath(f.root, "words", Dynamic::array({1, 2.5, true, nullptr}));
    EXPECT_EQ(f.toy->words, (std::vector<std::string>{"1", "2.5", "true", ""}));

    // A view whose owner reallocated reads the new storage.
    Dynamic points = Reflect::getPath(f.root, "points");
    // This view has to remember the array and the position rather than an address. After the
    // resize moves the storage it still reads element 0, giving 77, and once the array is cleared
    // it reads null instead of touching freed memory.
    Dynamic first = Reflect::index(points, 0);
    f.toy->points.resize(100);
    f.toy->points[0].x = 77;
    EXPECT_EQ(Reflect::getProperty(first, "x").asFloat(), 77.0);
    f.toy->points.clear();
    EXPECT_TRUE(Reflect::getProperty(first, "x").isNull());
}

// The same toy is put in a plain group and in a sprite group, so the different answers come from
// the kind of container and not from the member.
TEST_F(ReflectGroups, GroupsIndexTheirMembersAndSpriteGroupsDoNot) {
    auto group = std::make_shared<FlxTypedGroup<Toy>>();
    auto a = std::make_shared<Toy>(), b = std::make_shared<Toy>();
    a->count = 1, b->count = 2;
    group->add(a);
    group->add(b);
    Dynamic g(ObjectPtr{group});
    // What decides is being a group, not having one: ToySpriteGroup only keeps a group as a field
    // and fails the same test below.
    EXPECT_TRUE(Reflect::isGroup(g));
    EXPECT_EQ(Reflect::getMember(g, 1, "count").asInt(), 2);
    EXPECT_EQ(Reflect::getMember(g, 0, 5).kind(), Dynamic::Kind::Null); // on a member a key is a field name
    // Index 2 is one past the last member; like a negative index it reads null.
    EXPECT_TRUE(Reflect::getMember(g, 2, "count").isNull());
    EXPECT_TRUE(Reflect::getMember(g, -1, "count").isNull());
    EXPECT_TRUE(Reflect::setMember(g, 0, "count", 10));
    EXPECT_EQ(a->count, 10);
    EXPECT_EQ(Reflect::getPath(g, "length").asInt(), 2);
    EXPECT_EQ(Reflect::index(Reflect::getPath(g, "members"), 1).objectPtr(), b);

    auto spriteGroup = std::make_shared<ToySpriteGroup>();
    spriteGroup->group->add(a);
    Dynamic sg(ObjectPtr{spriteGroup});
    EXPECT_FALSE(Reflect::isGroup(sg));
    EXPECT_TRUE(Reflect::getMember(sg, 0, "count").isNull());

    // Removing by name, as scripts do: kill, splice out, destroy.
    Dynamic member = Reflect::groupMember(g, 0);
    // The member was fetched before it is removed, and that Dynamic keeps the object alive, so
    // destroy can still be called once the group has let go of it.
    Reflect::callMethod(member, "kill", {});
    Reflect::callMethod(g, "remove", {member, true});
    Reflect::callMethod(member, "destroy", {});
    EXPECT_FALSE(a->alive);
    EXPECT_TRUE(a->destroyed());
    // The removal spliced the list, so b has moved from index 1 to 0 and no empty slot remains.
    EXPECT_EQ(Reflect::groupMember(g, 0).objectPtr(), b);
    EXPECT_THROW(Reflect::callMethod(g, "sortNothing", {}), ReflectError);
}

TEST_F(ReflectGroups, ArrayElementsTakeIntKeysAsIndexesAndOthersAsNames) {
    // Element 0 is an array and element 1 a record, so the same calls can be tried with index keys
    // and with name keys.
    Dynamic events = Dynamic::array({Dynamic::array({10, "a", "b"}), Dynamic::record({{"x", 5}})});
    EXPECT_EQ(Reflect::getMember(events, 0, 1).asString(), "a");
    // 300.0 is a Float and "1" a string, so neither counts as an index even though "1" looks like
    // one. Both are tried as names, which an array does not have.
    EXPECT_TRUE(Reflect::getMember(events, 0, 300.0).isNull());
    EXPECT_TRUE(Reflect::getMember(events, 0, "1").isNull());
    EXPECT_EQ(Reflect::getMember(events, 1, "x").asInt(), 5);
    EXPECT_TRUE(Reflect::setMember(events, 0, 3, "late"));
    // The inner array had three elements, so the store at index 3 appended one. A missing outer
    // element, as at index 5, is not created.
    EXPECT_EQ(events.at(0).size(), 4u);
    EXPECT_TRUE(Reflect::getMember(events, 5, 0).isNull());
    EXPECT_FALSE(Reflect::setMember(events, 5, 0, 1));
    // An array's remove takes out the first equal element.
    Reflect::callMethod(events.at(0), "remove", {Dynamic("a")});
    // After the removal the array holds 10, "b" and "late", so "b" has moved from index 2 to 1.
    EXPECT_EQ(events.at(0).at(1).asString(), "b");
}

TEST_F(ReflectClasses, LookupByRegisteredNameReachesStatics) {
    EXPECT_TRUE(Reflect::isClass(Reflect::resolveClass("test.Toy")));
    // A name must match its registration exactly, including case and package; anything else
    // resolves to null rather than throwing.
    for (const char* name : {"test.toy", "Toy", "", "Control", "KeyboardScheme"})
        EXPECT_TRUE(Reflect::resolveClass(name).isNull()) << name;

    EXPECT_EQ(Reflect::getStatic("test.Toy", "total").asInt(), 7);
    // Static writes convert as instance writes do: 2.7 becomes 2 in an int.
    EXPECT_TRUE(Reflect::setStatic("test.Toy", "total", 2.7));
    EXPECT_EQ(Toy::total, 2);
    EXPECT_FALSE(Reflect::setStatic("test.Toy", "unknown", 1)); // unknown statics take nothing, no error
    EXPECT_FALSE(Reflect::setStatic("test.Toy", "fixed", 1));
    EXPECT_EQ(Reflect::getStatic("test.Toy", "fixed").asInt(), 42);
    EXPECT_FALSE(Reflect::setStatic("no.Such", "total", 1));
    EXPECT_TRUE(Reflect::getStatic("test.Toy", "count").isNull()); // instance fields are not statics
    // Class paths: the first piece is a static, the rest walk on.
    Dynamic cls = Reflect::resolveClass("test.Toy");
    EXPECT_EQ(Reflect::getPath(cls, "playlist.length").asInt(), 2);
    // Index 2 is one past the end of the two entries, so the store appends to the static vector
    // itself.
    Reflect::storeIndex(Reflect::getPath(cls, "playlist"), 2, "c");
    EXPECT_EQ(Toy::playlist.back(), "c");
    // Puts the shared statics back, because other tests and repeated runs count on these values.
    Toy::playlist = {"a", "b"};
    Toy::total = 7;
}

TEST_F(ReflectClasses, FrameworkGlobals) {
    EXPECT_EQ(Reflect::getStatic("flixel.FlxG", "width").asInt(), FlxG::width);
    EXPECT_TRUE(Reflect::getStatic("flixel.FlxG", "save").isNull());
    EXPECT_FALSE(Reflect::setStatic("flixel.FlxG", "save", Dynamic::record()));
    EXPECT_FALSE(Reflect::setStatic("flixel.FlxG", "elapsed", 5));
    // Kept so that the shared rate can be restored after the clamp check, which writes 0 and reads
    // 1.
    int before = FlxG::drawFramerate();
    EXPECT_TRUE(Reflect::setStatic("flixel.FlxG", "drawFramerate", 0));
    EXPECT_EQ(FlxG::drawFramerate(), 1); // the setter's clamp
    FlxG::setDrawFramerate(before);

    // The managers are reached in place: a script may hide the cursor but not move it or press keys.
    Dynamic g = Reflect::resolveClass("flixel.FlxG");
    // Walks from a static through two nested objects. The kind alone is checked here; the next two
    // lines show that the write is refused and the key state stays false.
    EXPECT_EQ(Reflect::getPath(g, "keys.pressed.SPACE").kind(), Dynamic::Kind::Bool);
    EXPECT_FALSE(Reflect::setPath(g, "keys.pressed.SPACE", true));
    EXPECT_FALSE(FlxG::keys.pressed.SPACE);
    EXPECT_TRUE(Reflect::setPath(g, "mouse.visible", false));
    EXPECT_FALSE(FlxG::mouse.visible);
    // The cursor's visibility is global, so it is set back for the tests that follow.
    FlxG::mouse.visible = true;
    EXPECT_FALSE(Reflect::setPath(g, "mouse.x", 5));
}

TEST_F(ReflectConv, TableOfReadings) {
    // Each row gives one input and its int, float, bool and text readings. Bool follows the int
    // reading, so -0.5 is false and 2.5 true. Text is parsed differently by type: "1.9e2" is 1 as
    // an int, which stops at the point, but 190 as a float.
    struct Case {
        Dynamic in;
        int32_t i;
        double f;
        bool b;
        std::optional<std::string> s;
    } cases[] = {
        {nullptr, 0, 0, false, std::nullopt},
        {true, 1, 1, true, "true"},
        {false, 0, 0, false, "false"},
        {3, 3, 3, true, "3"},
        {2.5, 2, 2.5, true, "2.5"},
        {-0.5, 0, -0.5, false, "-0.5"},
        {300.0, 300, 300, true, "300"},
        {1e300, 2147483647, 1e300, true, "1e+300"},
        {-1e300, -2147483647 - 1, -1e300, true, "-1e+300"},
        {"  42x", 42, 42, true, "  42x"},
        {"-7", -7, -7, true, "-7"},
        {"0x10", 0, 0, false, "0x10"},
        {"1.9e2", 1, 190, true, "1.9e2"},
        {"true", 0, 0, false, "true"},
        {"", 0, 0, false, ""},
        {"99999999999", 2147483647, 99999999999.0, true, "99999999999"},
        {Dynamic::array({1}), 0, 0, false, "[1]"},
        {Dynamic::record(), 0, 0, false, std::nullopt}, // text form checked by kind only
    };
    for (auto& c : cases) {
        std::string what = describe(c.in);
        EXPECT_EQ(Conv::toInt(c.in), c.i) << what;
        EXPECT_EQ(Conv::toFloat(c.in), c.f) << what;
        EXPECT_EQ(Conv::toBool(c.in), c.b) << what;
        if (!c.in.isRecord()) {
            EXPECT_EQ(Conv::toNullableString(c.in), c.s) << what;
        }
    }
    // Kept out of the table because NaN is not equal to itself, so EXPECT_EQ would fail even on a
    // correct reading.
    EXPECT_TRUE(std::isnan(Conv::toFloat(Dynamic(std::nan("")))));
    EXPECT_EQ(Conv::toInt(Dynamic(std::nan(""))), 0);
}

TEST_F(ReflectConv, LuaBoundary) {
    // Lua passes its numbers as doubles, and the rows mark the edges of what becomes an Int: whole
    // numbers from -1 to 255 do, while -2, 256 and fractions stay Floats.
    struct Num {
        double n;
        Dynamic::Kind kind;
    } nums[] = {
        {3, Dynamic::Kind::Int},     {255, Dynamic::Kind::Int},    {-1, Dynamic::Kind::Int},
        {-0.0, Dynamic::Kind::Int},  {256, Dynamic::Kind::Float},  {-2, Dynamic::Kind::Float},
        {2.5, Dynamic::Kind::Float}, {1e20, Dynamic::Kind::Float}, {std::nan(""), Dynamic::Kind::Float}};
    for (auto& c : nums)
        EXPECT_EQ(Conv::fromLuaNumber(c.n).kind(), c.kind) << c.n;

    using Entries = std::vector<std::pair<Dynamic, Dynamic>>;
    // Sends keys through the same number conversion as values. Key 300 is therefore a Float, yet
    // it must still count as an array position.
    auto key = [](double n) { return Conv::fromLuaNumber(n); };
    Dynamic arr = Conv::fromLuaTable(Entries{{key(1), 10}, {key(2), 20}, {key(3), 30}});
    ASSERT_TRUE(arr.isArray());
    EXPECT_EQ(arr.size(), 3u);
    // Lua counts from 1 and the array from 0, so key 3 ends up at index 2.
    EXPECT_EQ(arr.at(2).asInt(), 30);
    Dynamic gap = Conv::fromLuaTable(Entries{{key(2), "b"}});
    ASSERT_TRUE(gap.isArray());
    EXPECT_EQ(gap.size(), 2u);
    // Key 2 without key 1 still makes an array; the missing first position is filled with null.
    EXPECT_TRUE(gap.at(0).isNull());
    EXPECT_TRUE(Conv::fromLuaTable({}).isArray());
    EXPECT_TRUE(Conv::fromLuaTable(Entries{{key(300), 1}}).isArray()); // 300 > 2 but within 1024
    // Key 5000 is beyond the limit of 1024, so the table becomes a record with the key as text
    // instead of an array of mostly empty positions.
    Dynamic sparse = Conv::fromLuaTable(Entries{{key(5000), 1}});
    ASSERT_TRUE(sparse.isRecord());
    EXPECT_EQ(sparse.get("5000").asInt(), 1);
    // Keys that are not positions turn the table into a record, with each key stored under its
    // text form.
    Dynamic rec = Conv::fromLuaTable(Entries{{Dynamic("x"), 1}, {key(1.5), 2}, {Dynamic(true), 3}});
    ASSERT_TRUE(rec.isRecord());
    EXPECT_EQ(rec.get("x").asInt(), 1);
    EXPECT_EQ(rec.get("1.5").asInt(), 2);
    EXPECT_EQ(rec.get("true").asInt(), 3);
    // Key 0 has no place in an array that starts at 1, so the whole table becomes a record even
    // though key 1 is present.
    EXPECT_TRUE(Conv::fromLuaTable(Entries{{key(0), 1}, {key(1), 2}}).isRecord());

    EXPECT_TRUE(Conv::crossesToLua(Dynamic::array({1})));
    // Value structs that stand for records cross as tables; a point is an object and does not.
    Fixture f;
    Dynamic tempo = Reflect::index(Reflect::getPath(f.root, "tempos"), 0);
    EXPECT_TRUE(Conv::crossesToLua(tempo));
    // Copies the struct's fields into a record, the form in which it can be handed over as a
    // table.
    Dynamic tempoRecord = Reflect::asRecord(tempo);
    ASSERT_TRUE(tempoRecord.isRecord());
    EXPECT_EQ(tempoRecord.get("bpm").asFloat(), 120.0);
    EXPECT_FALSE(Conv::crossesToLua(Reflect::getPath(f.root, "scale")));
    EXPECT_FALSE(Reflect::asRecord(Reflect::getPath(f.root, "scale")).isRecord());
    // ... and take records from scripts, member by member.
    EXPECT_TRUE(Reflect::setPath(
        f.root, "tempos", Dynamic::array({Dynamic::record({{"stepTime", 16}, {"bpm", "150"}, {"x", 1}})})));
    ASSERT_EQ(f.toy->tempos.size(), 1u);
    // The text "150" is converted to the field's double, and the unknown member x is dropped
    // without failing the write.
    EXPECT_EQ(f.toy->tempos[0].stepTime, 16);
    EXPECT_EQ(f.toy->tempos[0].bpm, 150.0);
    EXPECT_FALSE(Reflect::setPath(f.root, "scale", Dynamic::record({{"x", 5}})));
    EXPECT_FALSE(Conv::crossesToLua(Dynamic(ObjectPtr(std::make_shared<Toy>()))));
    EXPECT_FALSE(Conv::crossesToLua(Reflect::resolveClass("test.Toy")));
    // Blanks around names and dots go, so a path typed with spaces finds the same field.
    EXPECT_EQ(Reflect::dropBlanks(" boyfriend . scale "), "boyfriend.scale");
}

// Reads every field the registry lists: statics on every class, instance fields on a fresh instance where a
// class can be made, and on down through the structs, objects and array elements reached (a few levels).
// A field reads a value of the kind its table states (null where the kind has one).
bool readsAsTagged(TypeTag tag, const Dynamic& v) {
    switch (tag) {
    case TypeTag::Bool:
        return v.isBool();
    case TypeTag::Int:
        return v.isInt();
    case TypeTag::Float:
        return v.isFloat();
    case TypeTag::String:
        return v.isString() || v.isNull();
    case TypeTag::Array:
        return v.isArray() || v.isNull();
    case TypeTag::Object:
    case TypeTag::Struct:
    case TypeTag::Opaque:
        return v.isObject() || v.isNull();
    case TypeTag::Function:
        return v.isFunction() || v.isNull();
    case TypeTag::Any:
        return true;
    }
    // Reached only by a tag that has no case above, which then counts as a mismatch.
    return false;
}

// Remembers the objects already opened, every path reached, and which field was read from which
// table. The last is keyed by the table that lists the field, so reading an inherited field
// through a subclass covers the base class's entry.
struct Walker {
    std::set<const void*> seen;
    std::vector<std::string> paths;
    std::set<std::pair<const ClassInfo*, std::string>> read; // (the table listing it, the field)

    // Opens a value and goes on into whatever it holds. With depth 4 the value and three levels
    // beneath it are opened; the level below that is listed in paths but not opened.
    void walk(const Dynamic& v, const std::string& path, int depth) {
        if (depth == 0) return;
        if (v.isArray()) {
            // Three elements are enough to test the element type and keep long lists from swelling
            // the walk.
            for (size_t i = 0; i < std::min<size_t>(v.size(), 3); ++i)
                visit(Reflect::index(v, int32_t(i)), path + "[" + std::to_string(i) + "]", depth - 1);
            return;
        }
        const ClassInfo* info = Reflect::classInfoOf(v);
        // Plain values have no table and end here. Class values are skipped because the registry
        // test reads statics itself.
        if (!info || Reflect::isClass(v)) return;
        // An object is opened once only, which ends cycles such as objects that point back at
        // their owner. Structs are not remembered, so the depth limit alone bounds them.
        if (!info->isStruct && !seen.insert(v.objectPtr().get()).second) return;
        // Climbs the base chain so that inherited fields are read on this instance as well.
        for (const ClassInfo* c = info; c; c = c->base)
            for (auto& f : c->fields) {
                Dynamic got;
                // On a throw this assertion leaves only the current walk call, so the caller
                // carries on with its other values. It needs a function that returns void.
                ASSERT_NO_THROW(got = Reflect::getProperty(v, f.name)) << path << "." << f.name;
                read.insert({c, f.name});
                EXPECT_TRUE(readsAsTagged(f.type, got))
                    << path << "." << f.name << " is " << typeTagName(f.type) << " but read "
                    << got.toString();
                visit(got, path + "." + f.name, depth - 1);
            }
    }
    void visit(const Dynamic& v, const std::string& path, int depth) {
        paths.push_back(path);
        walk(v, path, depth);
    }
};

// Instances of the registered classes that take constructor arguments, made as the game makes them, and
// objects whose list fields start empty given one entry.
std::vector<ObjectPtr> samplesWithoutDefaultConstructor() {
    // Given one animation entry because an empty list would offer the walk no element, leaving
    // that struct's fields unread.
    auto character = std::make_shared<Character>();
    character->animationsArray.push_back({"idle", "BF idle dance", 24, false, {0, 1}, {0, 0}});
    // Also passed to the second Note below, so that one sample refers to another note.
    auto note = std::make_shared<Note>(100, 1);
    return {
        FlxTween::num(0, 1, 1),
        std::make_shared<CustomFadeTransition>(0.5, true),
        std::make_shared<MultiCallback>([] {}, "walk"),
        std::make_shared<Song>("walk", Dynamic::array(), 120),
        std::make_shared<AttachedSprite>("walk"),
        std::make_shared<BGSprite>(std::nullopt),
        character,
        std::make_shared<AchievementObject>(0),
        TembraLua::create(std::string(MORRIK_TEST_FIXTURES) + "/scripting/sandbox.lua"),
        std::make_shared<SongMetadata>("walk", 1, "bf"),
        std::make_shared<MenuCharacter>(0, "bf"),
        std::make_shared<MenuItem>(0, 0, 1),
        std::make_shared<ResetScoreSubState>("walk", 1, "bf", 1),
        std::make_shared<DialogueBox>(false, std::vector<std::string>{":dad:hello"}),
        std::make_shared<DialogueBoxQuorl>(std::vector<std::string>{":bf:normal:hello"}, "walk"),
        note,
        std::make_shared<Note>(150, 1, note, true),
        std::make_shared<StrumNote>(0, 0, 2),
    };
}

TEST_F(ReflectRegistryWalk, EveryRegisteredPathReads) {
    Application::current().init(WindowConfig{}, true);
    auto& reg = ReflectRegistry::get();
    Walker walker;
    // One entry gives the walk an element to open; the list is cleared again at the end.
    Conductor::bpmChangeMap.push_back({16, 2000, 150});
    for (const ClassInfo* info : reg.all()) {
        SCOPED_TRACE(info->registeredName);
        Dynamic cls = Reflect::resolveClass(info->registeredName);
        ASSERT_FALSE(cls.isNull());
        for (auto& s : info->statics) {
            Dynamic v;
            ASSERT_NO_THROW(v = Reflect::getProperty(cls, s.name)) << s.name;
            walker.visit(v, info->registeredName + "." + s.name, 4);
        }
        // Either function can build the instance, with make preferred. A class that has neither is
        // skipped here, and its fields must be reached through another object or a sample.
        auto make = info->make ? info->make : info->construct;
        if (!make) continue;
        ObjectPtr obj = make();
        ASSERT_TRUE(obj);
        // The table is looked up from the live object, so a class that forgets to override
        // className() is caught here.
        EXPECT_EQ(reg.classOf(*obj), info) << "className() does not name its registered table";
        walker.visit(Dynamic(obj), "new " + info->registeredName, 4);
    }
    for (const ObjectPtr& sample : samplesWithoutDefaultConstructor())
        walker.visit(Dynamic(sample), std::string("sample ") + sample->className(), 4);
    // Guards against passing on an empty or nearly empty registry, where every loop above would
    // succeed without testing anything.
    EXPECT_GT(walker.paths.size(), 100u);

    // Every instance field of every table was read at least once, on its class or a subclass.
    std::string unread;
    // Gathers all the gaps before failing, so a single run lists each unread field.
    for (const ClassInfo* info : reg.all())
        for (auto& f : info->fields)
            if (!walker.read.count({info, f.name})) unread += "\n  " + info->registeredName + "." + f.name;
    EXPECT_TRUE(unread.empty())
        << "fields the walk never read (a class with no default constructor needs a sample above):" << unread;
    Conductor::bpmChangeMap.clear();
    // Empties the shared tween manager so that nothing left from the walk runs in a later test.
    FlxTween::globalManager.clear();
}

} // namespace

// The framework's own objects, through the names scripts use.

namespace {

TEST_F(ReflectFramework, SettersRunOnFrameworkObjects) {
    Application::current().init(WindowConfig{}, true);
    auto group = std::make_shared<FlxSpriteGroup>();
    auto member = std::make_shared<FlxSprite>(10, 0);
    // The member joins at x 10 while the group is at 0. Moving the group to 100 later shifts the
    // member by the same amount, to 110, which a bare store into x would not do.
    group->add(member);
    auto text = std::make_shared<FlxText>(0, 0, 0, "a");
    auto sprite = std::make_shared<FlxSprite>();
    Dynamic g(ObjectPtr{group}), t(ObjectPtr{text}), s(ObjectPtr{sprite});

    EXPECT_EQ(Reflect::getPath(s, "color").asInt(), -1); // opaque white, as an Int
    // The sprite's setter clamps 3 to 1, and the write still counts as accepted.
    EXPECT_TRUE(Reflect::setPath(s, "alpha", 3));
    EXPECT_EQ(sprite->alpha, 1.0);
    EXPECT_TRUE(Reflect::setPath(s, "scale.x", 2));
    EXPECT_EQ(sprite->scale.x, 2.0);
    EXPECT_TRUE(Reflect::getPath(s, "animation.curAnim").isNull());
    EXPECT_FALSE(Reflect::setPath(s, "frameWidth", 5));

    EXPECT_TRUE(Reflect::setPath(g, "x", 100));
    EXPECT_EQ(member->x, 110.0);                         // the group moved its member at once
    EXPECT_TRUE(Reflect::getMember(g, 0, "x").isNull()); // a sprite group is not indexable

    EXPECT_TRUE(Reflect::setPath(t, "text", 12.5));
    EXPECT_EQ(text->text, "12.5");
    EXPECT_TRUE(Reflect::setPath(t, "size", "24"));
    EXPECT_EQ(text->size, 24);

    auto bar = std::make_shared<FlxBar>();
    Dynamic b(ObjectPtr{bar});
    EXPECT_TRUE(Reflect::setPath(b, "percent", 150));
    // Writing 150 percent fills the bar and goes no further, and value is recomputed by the same
    // write.
    EXPECT_EQ(bar->value, bar->max); // clamped, and value follows percent
    EXPECT_FALSE(Reflect::setPath(b, "min", 50));

    Dynamic flxg = Reflect::resolveClass("flixel.FlxG");
    EXPECT_TRUE(Reflect::setPath(flxg, "sound.muted", true));
    EXPECT_TRUE(FlxG::sound.muted);
    // The mute flag is global, so it is cleared before the test goes on.
    FlxG::sound.muted = false;
    // Started only now, so the count below covers the refused music write and nothing earlier.
    TraceCapture traces;
    EXPECT_FALSE(Reflect::setPath(flxg, "sound.music", 1)); // a non-sound is refused, not stored
    EXPECT_EQ(traces.lines.size(), 1u);
}

TEST_F(ReflectFramework, CameraZoomAndTextBorderWrittenByNameClampAtOnce) {
    Application::current().init(WindowConfig{}, true);
    auto camera = std::make_shared<FlxCamera>();
    auto text = std::make_shared<FlxText>(0, 0, 0, "a");
    Dynamic c(ObjectPtr{camera}), t(ObjectPtr{text});
    // Zoom is held between 0.01 and 100 and borderSize between 0 and 32. Zero and NaN are special
    // for zoom: both read back as 1 rather than the lower limit, while a NaN border becomes 0.
    struct Case {
        Dynamic owner;
        const char* field;
        double write, read;
    } cases[] = {
        {c, "zoom", 0.5, 0.5},    {c, "zoom", 0, 1},          {c, "zoom", std::nan(""), 1},
        {c, "zoom", -3, 0.01},    {c, "zoom", 1e9, 100},      {t, "borderSize", 1.25, 1.25},
        {t, "borderSize", -2, 0}, {t, "borderSize", 1e9, 32}, {t, "borderSize", std::nan(""), 0},
    };
    for (const auto& k : cases) {
        EXPECT_TRUE(Reflect::setProperty(k.owner, k.field, k.write)) << k.field << " " << k.write;
        EXPECT_EQ(Reflect::getProperty(k.owner, k.field).asFloat(), k.read) << k.field << " " << k.write;
    }
    // The view follows the new zoom straight away.
    Reflect::setProperty(c, "zoom", 2);
    EXPECT_DOUBLE_EQ(camera->viewWidth(), camera->width / 2.0);
}

TEST_F(ReflectFramework, LogWarnWritesATraceLine) {
    TraceCapture traces;
    // The logger is reached as a static of FlxG and then called by method name, the same route a
    // script takes.
    Dynamic log = Reflect::getStatic("flixel.FlxG", "log");
    Reflect::callMethod(log, "warn", {"no such note type: 7"});
    Reflect::callMethod(log, "warn", {12.5});
    ASSERT_EQ(traces.lines.size(), 2u);
    // Searches for the message after a colon instead of comparing the whole line, so the prefix
    // may vary. The second line shows that a number is logged in its text form.
    EXPECT_NE(traces.lines[0].find(": no such note type: 7"), std::string::npos) << traces.lines[0];
    EXPECT_NE(traces.lines[1].find(": 12.5"), std::string::npos) << traces.lines[1];
}

TEST_F(ReflectFramework, NullableObjectFieldsAreClearedOnlyByNull) {
    Application::current().init(WindowConfig{}, true);
    auto sprite = std::make_shared<FlxSprite>();
    auto camera = std::make_shared<FlxCamera>();
    // Each row pairs a nullable field with a valid value, which is stored first so that a refused
    // write has something it could wrongly clear.
    struct Case {
        Dynamic owner;
        const char* field;
        ObjectPtr value;
    } cases[] = {
        {Dynamic(ObjectPtr(sprite)), "shader", std::make_shared<FlxShader>("", "")},
        {Dynamic(ObjectPtr(camera)), "target", std::make_shared<FlxSprite>()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        ASSERT_TRUE(Reflect::setProperty(c.owner, c.field, Dynamic(c.value)));
        // Created inside the loop and after the valid store, so each field starts from zero lines
        // and its sink is gone before the next row.
        TraceCapture traces;
        // Covers text, a number, a bool, a record and an object of an unrelated class, hence the
        // five trace lines expected below.
        for (Dynamic wrong : {Dynamic("sprite1"), Dynamic(1), Dynamic(true), Dynamic::record(),
                              Dynamic(ObjectPtr(std::make_shared<FlxBasic>()))}) {
            EXPECT_FALSE(Reflect::setProperty(c.owner, c.field, wrong)) << describe(wrong);
            // Compares the pointer, so neither clearing the field nor replacing its object would
            // go unnoticed.
            EXPECT_EQ(Reflect::getProperty(c.owner, c.field).objectPtr(), c.value) << describe(wrong);
        }
        EXPECT_EQ(traces.lines.size(), 5u);
        EXPECT_TRUE(Reflect::setProperty(c.owner, c.field, Dynamic()));
        EXPECT_TRUE(Reflect::getProperty(c.owner, c.field).isNull());
    }
}

TEST_F(ReflectFramework, SubStateWritesGoThroughTheOverlayRequests) {
    Application::current().init(WindowConfig{}, true);
    // Counts the hook and then calls the base version, without which the overlay would not be
    // closed. It keeps the className() it inherits, so reflection finds the fields of the
    // registered base class.
    struct Screen : FlxState {
        int closeHooks = 0;
        void closeSubState() override {
            ++closeHooks;
            FlxState::closeSubState();
        }
    };
    auto screen = std::make_shared<Screen>();
    auto overlay = std::make_shared<FlxSubState>();
    int closed = 0;
    overlay->closeCallback = [&] { ++closed; };
    Dynamic s(ObjectPtr{screen});

    EXPECT_TRUE(Reflect::setProperty(s, "subState", Dynamic(ObjectPtr(overlay))));
    // The write asks for the overlay to be opened; the update is run before the test checks that
    // it is in place, created and linked to its parent.
    screen->tryUpdate(0);
    ASSERT_EQ(screen->subState, overlay);
    EXPECT_TRUE(overlay->created());
    EXPECT_EQ(overlay->parentState.lock(), screen);

    TraceCapture traces;
    EXPECT_FALSE(Reflect::setProperty(s, "subState", "pause"));
    EXPECT_FALSE(Reflect::setProperty(s, "subState", Dynamic(ObjectPtr(std::make_shared<FlxSprite>()))));
    EXPECT_EQ(traces.lines.size(), 2u);
    // Both refusals leave the open overlay alone, with one trace line for each.
    EXPECT_EQ(screen->subState, overlay);

    // Null closes the overlay as its own close() would: the screen's hook, then the close callback.
    EXPECT_TRUE(Reflect::setProperty(s, "subState", Dynamic()));
    // The hook has already run at the time of the write, while the cleared field and the close
    // callback are checked after the next update.
    EXPECT_EQ(screen->closeHooks, 1);
    screen->tryUpdate(0);
    EXPECT_EQ(screen->subState, nullptr);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(Reflect::setProperty(s, "subState", Dynamic())) << "nothing open: nothing to do";
    // Still 1: a null write with no overlay open succeeds without calling the hook again.
    EXPECT_EQ(screen->closeHooks, 1);
}

} // namespace
