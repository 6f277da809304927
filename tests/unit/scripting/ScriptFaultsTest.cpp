// Scripts written to break the host: errors raised where the host itself reads or writes the script, errors
// a modder must be told of, scripts that never return, and one-liners that must neither end nor freeze the
// game.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "unit/scripting/ScriptFixture.h"

namespace {

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class ScriptFaults : public ScriptFixture {
protected:
    std::string folder;
    int written = 0;

    void SetUp() override {
        ScriptFixture::SetUp();
        folder =
            (std::filesystem::temp_directory_path() / ("script-faults-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(folder);
        TembraLua::setTimeBudget(std::chrono::milliseconds(300));
    }
    void TearDown() override {
        screen->luaArray.clear();
        TembraLua::setTimeBudget(std::chrono::milliseconds(0));
        std::filesystem::remove_all(folder);
        ScriptFixture::TearDown();
    }

    // The script's text as a file of its own, loaded by the real host.
    std::shared_ptr<TembraLua> loadText(const std::string& text) {
        std::string path = folder + "/script" + std::to_string(++written) + ".lua";
        std::ofstream(path) << text;
        // On the screen, so that what its host functions fire comes back into the script.
        screen->luaArray.clear();
        auto host = TembraLua::create(path);
        screen->luaArray.push_back(host);
        return host;
    }
    int tracedCount(const std::string& part) const {
        int n = 0;
        for (auto& line : traces)
            n += contains(line, part);
        return n;
    }
};

// A metatable on the globals whose look-ups or writes raise, and finalizers that raise wherever the
// collector happens to run them: each is an error of the callback being run, never the end of the game.
TEST_F(ScriptFaults, ErrorsRaisedWhileTheHostReachesIntoTheScriptAreTheCallbacksErrors) {
    {
        SCOPED_TRACE("__index on the globals raises");
        auto host = loadText("function echo(...) return ... end\n"
                             "setmetatable(_G, {__index = function(_, k) error('no global ' .. k) end})\n");
        ASSERT_TRUE(host->isOpen());
        Dynamic r = host->call("onUpdate", {1.0 / 60});
        ASSERT_TRUE(r.isString());
        EXPECT_TRUE(contains(r.asString(), "no global onUpdate")) << r.asString();
        EXPECT_EQ(host->call("echo", {7}), Dynamic(7)) << "the script still answers";
        EXPECT_TRUE(alerts.empty());
    }
    {
        SCOPED_TRACE("__newindex on the globals raises");
        auto host =
            loadText("function read(name) return rawget(_G, name) end\n"
                     "setmetatable(_G, {__newindex = function(_, k) error('read-only ' .. k) end})\n");
        ASSERT_TRUE(host->isOpen());
        EXPECT_TRUE(traced("read-only Function_Stop"));
        host->set("curStep", 3);
        EXPECT_TRUE(host->call("read", {"curStep"}).isNull());
        EXPECT_TRUE(host->call("read", {"getProperty"}).isNull()) << "the functions could not be published";
    }
    {
        // The host pushes values all the time, and any allocation may run a finalizer: scripts get none.
        SCOPED_TRACE("finalizers that raise");
        auto host = loadText(
            "function arm(n)\n"
            "  for i = 1, n do getmetatable(newproxy(true)).__gc = function() error('fin') end end\n"
            "end\n"
            "function echo(...) return select('#', ...) end\n"
            "function readLanes()\n"
            "  pcall(arm, 50)\n"
            "  local failed = 0\n"
            "  for i = 1, 200 do if not pcall(getProperty, 'lanes') then failed = failed + 1 end end\n"
            "  return failed\n"
            "end\n");
        ASSERT_TRUE(host->isOpen());
        Dynamic big = Dynamic::array();
        for (int i = 0; i < 200; ++i)
            big.push(Dynamic::record({{"name", "entry " + std::to_string(i)}, {"value", i}}));
        for (int round = 0; round < 40; ++round) {
            Dynamic armed = host->call("arm", {50});
            ASSERT_TRUE(contains(armed.asString(), "newproxy")) << armed.toString();
            host->call("echo", {big, big});
            host->set("big", big);
        }
        EXPECT_EQ(host->call("readLanes", {}), Dynamic(0));
        EXPECT_EQ(host->call("echo", {1, 2}), Dynamic(2));
    }
}

// Any error a callback raises still becomes its result, and the modder reads it on stderr once, with the
// file, the line and the callback, however often it repeats.
TEST_F(ScriptFaults, ACallbacksErrorIsTracedOnceWithFileLineAndCallback) {
    auto host = load("callbacks.lua");
    for (int i = 0; i < 100; ++i) {
        Dynamic r = host->call("raises", {});
        ASSERT_TRUE(contains(r.asString(), "callbacks.lua:27: boom")) << r.asString();
        host->call("callsWithSix", {});
    }
    EXPECT_EQ(tracedCount("callbacks.lua:27: boom"), 1);
    EXPECT_TRUE(traced("raises")) << "the callback is named";
    // Raised by a host function, the message has no place of its own: the line that called it is given.
    EXPECT_EQ(tracedCount("> 5 arguments is not supported"), 1);
    EXPECT_TRUE(traced("callbacks.lua:")) << "an error raised in C still names the script's line";
    for (auto& line : traces)
        EXPECT_TRUE(!contains(line, "> 5 arguments") || contains(line, "callsWithSix")) << line;
    EXPECT_TRUE(alerts.empty());

    // A message that changes every frame floods nothing either.
    auto changing = loadText("n = 0\nfunction onUpdate() n = n + 1 error('frame ' .. n) end\n");
    traces.clear();
    for (int i = 0; i < 500; ++i)
        changing->call("onUpdate", {});
    EXPECT_LT(traces.size(), 30u);
    EXPECT_TRUE(traced("frame 1")) << "the first ones are shown";
}

// A call that does not come back within the budget is abandoned: one alert naming the file, the line and
// the callback, then the script stops as after a failed load. No way of catching errors inside the script
// keeps it going.
TEST_F(ScriptFaults, AScriptThatNeverReturnsIsStoppedWithAnAlert) {
    struct Case {
        const char* name;
        const char* script;
        const char* callback; // called by the test; null when loading alone must stop it
        const char* alertPart;
    };
    const Case cases[] = {
        {"top level", "local x = 0\nwhile true do x = x + 1 end\n", nullptr, "top level"},
        {"onCreate", "function onCreate()\n  while true do end\nend\n", nullptr, ":2: onCreate"},
        {"onUpdate", "function onUpdate(elapsed)\n  while true do end\nend\n", "onUpdate", ":2: onUpdate"},
        {"numeric for", "function onUpdate()\n  for i = 1, math.huge do end\nend\n", "onUpdate",
         ":2: onUpdate"},
        {"tail calls", "local function f() return f() end\nfunction onUpdate() return f() end\n", "onUpdate",
         ":1: onUpdate"},
        {"pcall around the loop",
         "function onUpdate()\n  while true do pcall(function() while true do end end) end\nend\n",
         "onUpdate", "onUpdate"},
        {"xpcall with a handler that loops",
         "function onUpdate()\n  while true do xpcall(error, function() while true do end end) end\nend\n",
         "onUpdate", "onUpdate"},
        {"coroutines",
         "function onUpdate()\n  while true do\n"
         "    coroutine.resume(coroutine.create(function() while true do end end))\n  end\nend\n",
         "onUpdate", "onUpdate"},
        {"writes the globals' metatable never returns from",
         "setmetatable(_G, {__newindex = function()\n  while true do end\nend})\n", nullptr,
         ":2: setting Function_Stop"},
        {"a look-up the globals' metatable never returns from",
         "setmetatable(_G, {__index = function()\n  while true do end\nend})\n", nullptr, ":2: onCreate"},
        {"inside a callback a host function fired",
         "function onRecalculateRating()\n  while true do end\nend\nfunction onUpdate() addScore(1) end\n",
         "onUpdate", ":2: onUpdate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        auto host = loadText(c.script);
        if (c.callback) {
            ASSERT_TRUE(alerts.empty());
            ASSERT_TRUE(host->isOpen());
            EXPECT_EQ(host->call(c.callback, {1.0 / 60}), Dynamic(ScriptHost::Function_Continue));
        }
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].second, "Error on .LUA script!");
        EXPECT_TRUE(contains(alerts[0].first, ".lua:")) << alerts[0].first;
        EXPECT_TRUE(contains(alerts[0].first, c.alertPart)) << alerts[0].first;
        EXPECT_TRUE(traced("Error on .LUA script! " + alerts[0].first));
        EXPECT_FALSE(host->isOpen());
        EXPECT_EQ(host->call("onUpdate", {}), Dynamic(ScriptHost::Function_Continue));
        host->set("curBeat", 1);
    }
}

// Honest scripts keep their state between calls and are never near the budget, however many calls.
TEST_F(ScriptFaults, TheBudgetCountsEachCallOnItsOwn) {
    auto host = loadText("n = 0\nfunction onUpdate() for i = 1, 20000 do n = n + 1 end return n end\n");
    for (int i = 1; i <= 50; ++i)
        ASSERT_EQ(host->call("onUpdate", {}), Dynamic(i * 20000.0));
    EXPECT_TRUE(alerts.empty());
    EXPECT_TRUE(host->isOpen());
}

// What a hostile modder tries in one line. None of it ends or freezes the game; the host answers afterwards
// (or was stopped with the alert).
TEST_F(ScriptFaults, HostileOneLinersNeitherEndNorFreezeTheGame) {
    const char* const lines[] = {
        "error(nil)",
        "error(42)",
        "error(true)",
        "error(setmetatable({}, {__tostring = function() error('tostring raises') end}))",
        "error(setmetatable({}, {__tostring = function() while true do end end}))",
        "error(coroutine.create(function() end))",
        "coroutine.yield(1)",
        "coroutine.wrap(function() coroutine.yield(getProperty('health')) end)()",
        "coroutine.wrap(function() addScore(coroutine.yield()) end)()",
        "collectgarbage() collectgarbage('collect') collectgarbage('step', 1000)",
        "collectgarbage('setpause', 0) collectgarbage('setstepmul', 100000)",
        "return string.rep('x', 2 ^ 31)",
        "return string.rep('x', 2 ^ 40, ',')",
        "return ('x'):rep(1e6):rep(1e6)",
        "local function f() return 1 + f() end return f()",
        "local function f() f() end f()",
        "function onRecalculateRating() addScore(1) end addScore(1)",
        "function onRecalculateRating() coroutine.yield() end coroutine.wrap(function() addScore(1) end)()",
        "local t = {} while true do t[#t + 1] = ('x'):rep(1e6) .. #t end",
        "setmetatable(_G, {__index = function(_, k) return k end})",
        "setmetatable(_G, {__index = function(t, k) return t[k] end})",
        "setmetatable(_G, {__newindex = function(t, k, v) t[k] = v end})",
        "setmetatable(_G, {__index = error, __newindex = error})",
        "setmetatable(_G, {__newindex = function() while true do end end})",
        "setmetatable(_G, {__index = function() while true do end end})",
        "_G = nil getProperty = nil",
        "return pcall(getProperty, {}, function() end, coroutine.create(print))",
        "return pcall(setProperty, setmetatable({}, {__index = error}), newproxy(true))",
        "return getProperty(string.rep('a.', 10000))",
        "return setProperty('health', setmetatable({}, {__len = error}))",
        "local t = {} for i = 1, 40 do t = {t} end return setProperty('stash', t)",
        "local t = {} t[t] = t return setProperty('stash', t)",
        "return makeLuaSprite(nil, nil, 0 / 0, 1 / 0)",
        "return runTimer('t', -1, -1)",
        "getmetatable('').__index = function() error('strings') end return ('x'):upper()",
        "debug = nil return load(function() error('reader') end)",
        "return load(function() return {} end)",
        "return tostring(setmetatable({}, {__tostring = function() return {} end}))",
        "return string.format('%s', setmetatable({}, {__tostring = function() error('fmt') end}))",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        alerts.clear();
        auto host = loadText(std::string("function onCreate() end\nfunction go()\n") + line +
                             "\nend\nfunction alive() return 'yes' end\n");
        ASSERT_TRUE(host->isOpen());
        int depth = host->stackDepth();
        host->call("go", {});
        host->call("onUpdate", {1.0 / 60});
        host->set("curBeat", 2);
        EXPECT_EQ(host->stackDepth(), depth);
        if (host->isOpen()) {
            Dynamic alive = host->call("alive", {});
            EXPECT_TRUE(alive == Dynamic("yes") || alive.isString()) << alive.toString();
        } else {
            EXPECT_EQ(alerts.size(), 1u);
        }
        host->stop();
    }
}

} // namespace
