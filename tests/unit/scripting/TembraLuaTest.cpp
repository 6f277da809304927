// The script host: loading and its failures, the sandbox, the globals, calls in both directions and the
// values that cross.
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "core/ClientPrefs.h"
#include "platform/reflect/Reflect.h"
#include "scripting/LuaSprite.h"
#include "unit/scripting/ScriptFixture.h"

namespace {

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

using TembraLuaTest = ScriptFixture;

// The cases fail at different stages: parsing, running, and opening the file. The two top-level
// cases fail because host functions and globals are published only after the script's top level
// has run.
TEST_F(TembraLuaTest, ScriptsThatFailToLoadShowOneAlertNamingFileAndLineAndStayInert) {
    struct Case {
        const char* file;
        const char* message; // a part of the Lua message
    };
    const Case cases[] = {
        {"syntax_error.lua", "syntax_error.lua:6:"},
        {"runtime_error.lua", "runtime_error.lua:3: the script gave up"},
        {"toplevel_call.lua", "toplevel_call.lua:2: attempt to call global 'setProperty'"},
        {"toplevel_global.lua", "toplevel_global.lua:2: attempt to perform arithmetic on global 'curBeat'"},
        {"bytecode.lua", "bytecode.lua: attempt to load chunk with wrong mode"},
        {"no_such_script.lua", "cannot open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // One fixture serves the whole loop, so both lists are emptied to make the count of one
        // alert belong to this file alone.
        alerts.clear();
        traces.clear();
        auto host = load(c.file);
        // A fatal check, because the lines below index the first alert.
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].second, "Error on .LUA script!");
        EXPECT_TRUE(contains(alerts[0].first, c.message)) << alerts[0].first;
        EXPECT_TRUE(traced("Error on .LUA script! " + alerts[0].first));
        EXPECT_FALSE(traced("Lua file loaded succesfully:"));
        EXPECT_FALSE(host->isOpen());
        // A host that failed to load answers 0, the continue value, so a broken script does not
        // hold up the game.
        EXPECT_EQ(host->call("onCreate", {}), Dynamic(0));
        // Setting a global and stopping twice must both be harmless when no script is open.
        host->set("anything", 1);
        host->stop();
        host->stop();
    }
}

// A raised table carries no message text to show, so the host takes the load as good: no alert,
// the success line in the trace, and a script that still answers calls.
TEST_F(TembraLuaTest, AnErrorValueThatIsNoStringStillLoadsTheScript) {
    auto host = load("error_table.lua");
    EXPECT_TRUE(alerts.empty());
    EXPECT_TRUE(traced("Lua file loaded succesfully:" + scriptFixture("error_table.lua")));
    EXPECT_EQ(host->call("wasCreated", {}), Dynamic(true));
}

TEST_F(TembraLuaTest, OnCreateRunsOnceWithGlobalsAndFunctionsThatTheTopLevelDidNotSee) {
    auto host = load("callbacks.lua");
    ASSERT_TRUE(host->isOpen());
    EXPECT_TRUE(alerts.empty());
    // The script hands back what it recorded earlier: how often it was created, and what it saw at
    // the top level and in its create callback.
    Dynamic status = host->call("status", {});
    EXPECT_EQ(status["created"], Dynamic(1));
    EXPECT_TRUE(status["topLevel"]["curBeat"].isNull());
    // The script records curBeat as a value, so its absence arrives as null, but getProperty as a
    // type name, so its absence arrives as the text "nil".
    EXPECT_EQ(status["topLevel"]["getProperty"], Dynamic("nil"));
    EXPECT_EQ(status["inCreate"]["curBeat"], Dynamic(0));
    EXPECT_EQ(status["inCreate"]["getProperty"], Dynamic("function"));
    // The host's link to the screen has to be locked first, so it does not keep the screen alive
    // by itself.
    EXPECT_EQ(host->lePlayState.lock(), screen);
}

TEST_F(TembraLuaTest, PublishesTheGlobalsFromTheGameAtLoad) {
    ClientPrefs::noteOffset = 12;
    auto host = load("callbacks.lua");
    // Put back before any global is read. The 12 expected below therefore shows that the value was
    // copied at load and is not looked up live, and the static preference does not leak into other
    // tests.
    ClientPrefs::noteOffset = 0;
    const std::pair<const char*, Dynamic> expected[] = {
        {"Function_Stop", 1},
        {"Function_Continue", 0},
        {"luaDebugMode", false},
        {"luaDeprecatedWarnings", true},
        {"curBpm", Conductor::bpm},
        {"bpm", 150},
        {"scrollSpeed", 2.5},
        {"crochet", Conductor::crochet},
        {"songName", "Test"},
        {"startedCountdown", false},
        {"difficulty", PlayState::storyDifficulty},
        {"screenWidth", FlxG::width},
        {"screenHeight", FlxG::height},
        {"ratingName", ""},
        {"botPlay", PlayState::cpuControlled},
        {"defaultPlayerStrumX0", 0},
        {"defaultOpponentStrumY3", 0},
        {"ghostTapping", ClientPrefs::ghostTapping},
        {"noteOffset", 12},
    };
    // Each value is read back through the script, so this covers the name, the publishing and the
    // conversion both ways.
    for (const auto& [name, value] : expected)
        EXPECT_EQ(host->call("globalOf", {name}), value) << name;

    // Here it only matters that each global exists; many of these have no fixed value to compare
    // with.
    std::vector<Dynamic> names;
    for (const char* n : {"Function_Stop",    "Function_Continue",
                          "luaDebugMode",     "luaDeprecatedWarnings",
                          "curBpm",           "bpm",
                          "scrollSpeed",      "crochet",
                          "stepCrochet",      "songLength",
                          "songName",         "startedCountdown",
                          "isStoryMode",      "difficulty",
                          "weekRaw",          "week",
                          "seenCutscene",     "cameraX",
                          "cameraY",          "screenWidth",
                          "screenHeight",     "curBeat",
                          "curStep",          "score",
                          "misses",           "hits",
                          "rating",           "ratingName",
                          "mustHitSection",   "botPlay",
                          "downscroll",       "middlescroll",
                          "framerate",        "ghostTapping",
                          "hideHud",          "hideTime",
                          "cameraZoomOnBeat", "flashingLights",
                          "noteOffset",       "lowQuality"})
        names.emplace_back(n);
    // Four base names for each of four lanes add 16 names to the 40 above, which makes the 56
    // checked below.
    for (int i = 0; i < 4; ++i)
        for (const char* base :
             {"defaultPlayerStrumX", "defaultPlayerStrumY", "defaultOpponentStrumX", "defaultOpponentStrumY"})
            names.emplace_back(base + std::to_string(i));
    ASSERT_EQ(names.size(), 56u);
    // The names travel as one array argument, and the type names come back in the same order, so
    // an index in one list fits the other.
    Dynamic types = host->call("typesOf", {Dynamic::arrayOf(names)});
    ASSERT_EQ(types.size(), 56u);
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_NE(types[i], Dynamic("nil")) << names[i].asString();
}

TEST_F(TembraLuaTest, CallGivesTheCallbacksFirstResultOrItsErrorOrContinue) {
    auto host = load("callbacks.lua");
    struct Case {
        const char* callback;
        Dynamic result;
        // Being last with a default, it can be left out of rows that expect a plain result.
        const char* errorPart = nullptr; // the result is a message holding this
    };
    // A callback that returns nothing gives null, while a missing one gives 0, the continue value.
    // Functions and coroutines cannot cross, so they give 0 as well, and of two results only the
    // first counts. A script error comes back as its message text. A call with six arguments is
    // refused even when all six are nil; five still pass.
    const Case cases[] = {
        {"returnsNothing", Dynamic()},
        {"returnsOne", 1},
        {"returnsTrue", true},
        {"returnsStringOne", "1"},
        {"returnsLetters", "abc"},
        {"returnsStop", 1},
        {"returnsTwo", 5},
        {"returnsFunction", 0},
        {"returnsCoroutine", 0},
        {"noSuchCallback", 0},
        {"raises", {}, "callbacks.lua:27: boom"},
        {"callsUndefined", {}, "attempt to call global 'notDefinedAnywhere'"},
        {"notAFunction", {}, "attempt to call a number value"},
        {"callsWithSix", {}, "> 5 arguments is not supported"},
        {"callsWithSixNils", {}, "> 5 arguments is not supported"},
        {"callsWithFive", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.callback);
        Dynamic r = host->call(c.callback, {});
        if (c.errorPart) {
            ASSERT_TRUE(r.isString());
            EXPECT_TRUE(contains(r.asString(), c.errorPart)) << r.asString();
        } else {
            // The kind is compared too, so that the text "1" cannot pass for the number 1 or for
            // true.
            EXPECT_EQ(r.kind(), c.result.kind());
            EXPECT_EQ(r, c.result);
        }
    }
    // An empty Lua table could be a list or a record; the host settles on an array.
    Dynamic empty = host->call("returnsEmptyTable", {});
    EXPECT_TRUE(empty.isArray());
    EXPECT_EQ(empty.size(), 0u);
    // A raised table is returned as it is, not turned into a message, so its fields can be read.
    EXPECT_EQ(host->call("raisesTable", {})["code"], Dynamic(7));
    EXPECT_EQ(host->call("setterResult", {}).size(), 0u) << "a function that returns nothing gives nil";
    // A coroutine has its own Lua stack, so a host function called from inside one must take its
    // arguments and leave its result there, not on the main stack.
    Dynamic fromCoroutine = host->call("callsFromCoroutine", {});
    EXPECT_EQ(fromCoroutine["ok"], Dynamic(true));
    EXPECT_EQ(fromCoroutine["value"], Dynamic(0.75));
    // Errors leave the script running.
    EXPECT_EQ(host->call("returnsOne", {}), Dynamic(1));
    // Errors in callbacks are returned to the caller; alerts are for failed loads.
    EXPECT_TRUE(alerts.empty());
}

TEST_F(TembraLuaTest, ArgumentsCrossIntoCallbacks) {
    auto host = load("callbacks.lua");
    // Each value makes the trip twice, into the script and back in a table, so a fault in either
    // direction shows here.
    Dynamic echoed =
        host->call("echo", {1, 2.5, "text", true, Dynamic::array({10, 20}), Dynamic::record({{"x", 1}})});
    ASSERT_EQ(echoed.size(), 6u);
    EXPECT_EQ(echoed[0], Dynamic(1));
    EXPECT_EQ(echoed[1], Dynamic(2.5));
    EXPECT_EQ(echoed[2], Dynamic("text"));
    EXPECT_EQ(echoed[3], Dynamic(true));
    // Host arrays count from 0 and Lua tables from 1, so index 1 is the second element, 20.
    EXPECT_EQ(echoed[4][1], Dynamic(20));
    EXPECT_EQ(echoed[5]["x"], Dynamic(1));
    // The null in the middle must keep its place; if it were dropped, the script would count two
    // arguments.
    EXPECT_EQ(host->call("argCount", {1, Dynamic(), 3}), Dynamic(3));
}

TEST_F(TembraLuaTest, TheStackHoldsWhatItHeldAfterLoadWhateverTheCalls) {
    auto host = load("callbacks.lua");
    // Taken after the load, so whatever the host keeps on the stack for itself is part of the
    // base.
    int base = host->stackDepth();
    // The calls cover a plain callback, a raised error, a refused host call, table arguments and a
    // coroutine. One slot left behind by just one of them would add up to 500 by the end.
    for (int i = 0; i < 500; ++i) {
        host->call("onUpdate", {1.0 / 60});
        host->call("raises", {});
        host->call("callsWithSix", {});
        host->call("echo", {i, Dynamic::array({i})});
        host->call("callsFromCoroutine", {});
        host->set("curStep", i);
    }
    EXPECT_EQ(host->stackDepth(), base);
    // The last round set 499, so the host is still working and not merely balanced.
    EXPECT_EQ(host->call("globalOf", {"curStep"}), Dynamic(499));
}

TEST_F(TembraLuaTest, AStoppedHostForgetsItsTagsAndAnswersContinue) {
    auto host = load("callbacks.lua");
    // One entry of each kind, so that the checks after the stop do not pass on maps that were
    // empty anyway.
    host->accessedProps["bf"] = Dynamic(ObjectPtr(screen->boyfriend));
    host->sprites["s"] = std::make_shared<LuaSprite>();
    host->stop();
    EXPECT_FALSE(host->isOpen());
    EXPECT_TRUE(host->accessedProps.empty());
    EXPECT_TRUE(host->sprites.empty());
    // A running script gives 1 here, so the 0 can only be the answer of a stopped host.
    EXPECT_EQ(host->call("returnsOne", {}), Dynamic(0));
    host->set("x", 1);
    // A second stop must find nothing left to do.
    host->stop();
}

// The script runs each snippet and reports its result after "ok: " or its error after "error: ",
// so a refusal can be told from a value.
TEST_F(TembraLuaTest, TheSandboxRefusesFilesCommandsNativeCodeAndBytecode) {
    auto host = load("sandbox.lua");
    struct Case {
        const char* code;
        const char* outcome; // the start of what the script reports
    };
    // The first four snippets fail because the name is missing: io and require are gone, and os
    // lacks execute and remove but keeps its time functions. Chunks that start with byte 27 are
    // binary and are refused by mode, while source text still loads, even with its own
    // environment. The library line adds 2 for floor(2.5), 2 for band(6, 3), 3 letters and the 3
    // characters of "1,2" to give 10.
    const Case cases[] = {
        {"return io.open('/etc/passwd')", "error: snippet:1: attempt to index global 'io'"},
        {"return os.execute('true')", "error: snippet:1: attempt to call field 'execute'"},
        {"return os.remove('x')", "error: snippet:1: attempt to call field 'remove'"},
        {"return require('ffi')", "error: snippet:1: attempt to call global 'require'"},
        {"return load(string.char(27) .. 'LJ' .. string.char(2, 10, 0))",
         "ok: nil"}, // load gives nil and the reason
        {"return select(2, load(string.char(27) .. 'LJ'))", "ok: attempt to load chunk with wrong mode"},
        {"return select(2, loadstring(string.char(27) .. 'LJ'))",
         "ok: attempt to load chunk with wrong mode"},
        {"return dofile or loadfile or string.dump or jit or ffi or debug or package or io", "ok: nil"},
        {"return math.floor(2.5) + bit.band(6, 3) + #string.rep('a', 3) + #table.concat({1, 2}, ',')",
         "ok: 10"},
        {"return os.time() > 0 and os.clock() >= 0 and os.difftime(3, 1) == 2 and #os.date('%Y') == 4",
         "ok: true"},
        {"return load('return x', 'env', 't', {x = 5})()", "ok: 5"},
        {"return loadstring('return 7')()", "ok: 7"},
    };
    for (const auto& c : cases) {
        Dynamic r = host->call("try", {c.code});
        // A search limited to position 0 is a prefix test; the rest of Lua's message may vary.
        EXPECT_EQ(r.asString().rfind(c.outcome, 0), 0u) << c.code << "\n  gave " << r.asString();
    }
}

TEST_F(TembraLuaTest, PrintWritesToTheTrace) {
    auto host = load("sandbox.lua");
    host->call("say", {"hello", 1, Dynamic(), true});
    ASSERT_FALSE(traces.empty());
    // The line starts with a source prefix, so only the part from its colon on is compared.
    // Arguments are joined by tabs and a null prints as nil.
    EXPECT_TRUE(contains(traces.back(), ": hello\t1\tnil\ttrue")) << traces.back();
}

// With no sink, as in the game, a script's print reaches stderr and leaves stdout alone.
TEST_F(TembraLuaTest, PrintWithoutASinkGoesToStderr) {
    auto host = load("sandbox.lua");
    setTraceSink(nullptr);
    std::string outPath = ::testing::TempDir() + "print_stdout.txt";
    std::string errPath = ::testing::TempDir() + "print_stderr.txt";
    // Text already buffered must leave before the descriptors are swapped, or it would land in the
    // capture files.
    std::fflush(stdout);
    std::fflush(stderr);
    // These copies are the only way back to the real output streams once 1 and 2 are redirected.
    int savedOut = dup(1), savedErr = dup(2);
    int outFile = open(outPath.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
    int errFile = open(errPath.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
    // Checked before the redirection, so that a failure is still reported on the real output.
    ASSERT_TRUE(savedOut >= 0 && savedErr >= 0 && outFile >= 0 && errFile >= 0);
    dup2(outFile, 1);
    dup2(errFile, 2);
    host->call("say", {"to the modder", 2});
    // Flushed while 1 and 2 still point at the files. Otherwise text in the stdout buffer would
    // escape to the real stdout, and the check that stdout stayed quiet would prove nothing.
    std::fflush(stdout);
    std::fflush(stderr);
    // Restored before any expectation runs, so that failure messages are visible.
    dup2(savedOut, 1);
    dup2(savedErr, 2);
    // Descriptors 1 and 2 stay open, since dup2 gave them copies of their own.
    for (int fd : {savedOut, savedErr, outFile, errFile})
        close(fd);
    auto read = [](const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::string out = read(outPath), err = read(errPath);
    // Removed before the expectations, so the files do not linger when one fails.
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    EXPECT_TRUE(contains(err, ": to the modder\t2\n")) << err;
    EXPECT_FALSE(contains(out, "to the modder")) << out;
}

TEST_F(TembraLuaTest, LuaValuesArriveAsTheirHostKinds) {
    auto host = load("conversions.lua");
    struct Case {
        const char* expression;
        Dynamic value;
    };
    // The first four rows mark the edges of the integer range: 255 and -1 arrive as integers, 256
    // and -2 as floats.
    const Case cases[] = {
        {"255", 255}, {"-1", -1},         {"256", 256.0},   {"-2", -2.0},
        {"2.5", 2.5}, {"'text'", "text"}, {"false", false}, {"nil", Dynamic()},
    };
    for (const auto& c : cases) {
        // The script evaluates the text as a Lua expression and returns the value.
        Dynamic r = host->call("give", {c.expression});
        EXPECT_EQ(r.kind(), c.value.kind()) << c.expression;
        EXPECT_EQ(r, c.value) << c.expression;
    }

    Dynamic list = host->call("give", {"{10, 20, 30}"});
    ASSERT_TRUE(list.isArray());
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2], Dynamic(30));
    // Lua index 2 becomes host index 1, and the hole before it is filled with null, hence a size
    // of 2.
    Dynamic gap = host->call("give", {"{[2] = 'b'}"});
    ASSERT_TRUE(gap.isArray());
    EXPECT_EQ(gap.size(), 2u);
    EXPECT_TRUE(gap[0].isNull());
    // A key that is no positive whole number makes the table a record, and its keys become text:
    // 1.5 is found under "1.5" and true under "true".
    Dynamic record = host->call("give", {"{x = 1, [1.5] = 2, [true] = 3, nested = {y = {z = 4}}}"});
    ASSERT_TRUE(record.isRecord());
    EXPECT_EQ(record["x"], Dynamic(1));
    EXPECT_EQ(record["1.5"], Dynamic(2));
    EXPECT_EQ(record["true"], Dynamic(3));
    EXPECT_EQ(record["nested"]["y"]["z"], Dynamic(4));
    EXPECT_TRUE(host->call("give", {"{}"}).isArray());
    // Key 0 has no place in a list that starts at 1, so this is a record too.
    EXPECT_TRUE(host->call("give", {"{[0] = 1}"}).isRecord());
    Dynamic sparse = host->call("give", {"{[1000000000] = 1}"});
    ASSERT_TRUE(sparse.isRecord()) << "a sparse table must not become a huge array";
    EXPECT_EQ(sparse["1000000000"], Dynamic(1));

    // Values the host cannot hold arrive as null instead of looping or overflowing.
    traces.clear();
    // The named key makes this a record, so the list element 1 is found under the text "1". The
    // reference back to the table itself is cut to null.
    Dynamic cyclic = host->call("give", {"(function() local t = {1}; t.self = t; return t end)()"});
    ASSERT_TRUE(cyclic.isRecord());
    EXPECT_TRUE(cyclic["self"].isNull());
    EXPECT_EQ(cyclic["1"], Dynamic(1));
    // A hundred nested tables: the outer level still arrives as an array, and the trace tells that
    // something was dropped.
    Dynamic deep =
        host->call("give", {"(function() local t = {} for i = 1, 100 do t = {t} end return t end)()"});
    EXPECT_TRUE(deep.isArray());
    EXPECT_TRUE(traced("not supported"));
    std::string huge = host->call("give", {"string.rep('x', 1000000)"}).asString();
    EXPECT_EQ(huge.size(), 1000000u);

    // Host-function arguments take the same road.
    host->call("stash", {"{10, 20, 30}"});
    EXPECT_EQ(screen->stash[1], Dynamic(20));
    // 300 lies above 255, so it arrives as a float here as well.
    host->call("stash", {"300"});
    EXPECT_TRUE(screen->stash.isFloat());
    for (const char* expression : {"print", "coroutine.create(print)", "{f = print}"}) {
        traces.clear();
        host->call("stash", {expression});
        // For a bare function or coroutine the whole value may be null; for the table it is enough
        // that the field f is.
        EXPECT_TRUE(screen->stash.isNull() || screen->stash["f"].isNull()) << expression;
        EXPECT_TRUE(traced("return value not supported")) << expression;
    }
}

TEST_F(TembraLuaTest, HostValuesArriveAsLuaValues) {
    auto host = load("conversions.lua");
    // The expected text is the script's own rendering of the global. The null inside the array
    // leaves a gap, so key 2 is missing, and keys are shown in sorted order although the record
    // lists b first. Objects and functions become nil and leave a trace line.
    const std::pair<Dynamic, const char*> cases[] = {
        {Dynamic(), "nil"},
        {true, "true"},
        {7, "7"},
        {2.5, "2.5"},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {Dynamic::array({1, Dynamic(), 3}), "{1=1,3=3}"},
        {Dynamic::record({{"b", 2}, {"a", Dynamic::array({"x"})}}), "{a={1=\"x\"},b=2}"},
        {Dynamic(ObjectPtr(screen->boyfriend)), "nil"},
        {Dynamic(DynamicFunction([](const std::vector<Dynamic>&) { return Dynamic(); })), "nil"},
    };
    for (const auto& [value, shown] : cases) {
        host->set("pushed", value);
        EXPECT_EQ(host->call("describe", {"pushed"}), Dynamic(shown)) << shown;
    }
    EXPECT_TRUE(traced("cannot reach a script"));
    // A native list of structs, read through reflection, must reach the script as a table of
    // records with named fields.
    Conductor::bpmChangeMap = {{16, 2000.0, 120}};
    host->set("pushed", Reflect::getStatic("Conductor", "bpmChangeMap"));
    EXPECT_EQ(host->call("describe", {"pushed"}), Dynamic("{1={bpm=120,songTime=2000,stepTime=16}}"));
    // The map is static, so it would otherwise carry over into later tests.
    Conductor::bpmChangeMap.clear();
}

} // namespace
