#include "scripting/TembraLua.h"

#include <cstdlib>
#include <exception>
#include <lua.hpp>
#include <string_view>
#include <type_traits>

#include "core/ClientPrefs.h"
#include "core/Conductor.h"
#include "core/WeekData.h"
#include "gameplay/PlayState.h"
#include "platform/app/Application.h"
#include "platform/app/FlxG.h"
#include "platform/reflect/Builder.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/util/StringForm.h"
#include "platform/util/Trace.h"
#include "scripting/LuaSandbox.h"
#include "scripting/LuaSprite.h"
#include "scripting/LuaValues.h"
#include "scripting/ScriptFunctions.h"

namespace {

constexpr int kMaxArguments = 5;
// Instructions between two looks at the clock: far apart enough to cost nothing measurable, close enough
// that a run-away loop is seen within microseconds of its budget.
constexpr int kCountInterval = 10000;
// Calls nest through host functions that fire callbacks; a script that recurses that way meets this first,
// long before the native stack runs out.
constexpr int kMaxDepth = 200;
// Far above what a song script holds; a script filling memory meets "not enough memory" here instead of
// taking the game down.
constexpr size_t kMemoryLimit = size_t(512) << 20;
// A script failing with a new message every frame would still flood the log.
constexpr size_t kMaxReportedErrors = 20;

std::chrono::milliseconds timeBudget = TembraLua::kTimeBudget;

// The registry key under which a state keeps its host, for the count hook.
const char kHostKey = 0;

// The part of a host-function call that holds C++ objects. It leaves one value on the Lua stack and answers
// whether that value is the result or an error message; the caller raises the error once everything here
// has been destroyed. A Lua error raised in here (memory running out while a value is pushed) unwinds through
// it to the script's protected call, running the destructors on the way.
bool runHostFunction(lua_State* L, TembraLua& host, const ScriptFunctionEntry& fn) {
    int n = lua_gettop(L);
    if (n > kMaxArguments) {
        lua_pushliteral(L, "> 5 arguments is not supported");
        return false;
    }
    try {
        std::vector<Dynamic> values;
        values.reserve(static_cast<size_t>(n));
        for (int i = 1; i <= n; ++i)
            values.push_back(LuaValues::read(L, i));
        Dynamic result = fn.body(host, ScriptArgs(values));
        LuaValues::push(L, result);
        return true;
    } catch (const std::exception& e) {
        lua_pushstring(L, e.what());
    }
    // Nothing catches (...) here: that would also stop the engine's own unwinding halfway.
    return false;
}

// "file:line" of the innermost function running Lua code at `level` or above; empty when there is none.
std::string whereFrom(lua_State* L, int level) {
    lua_Debug ar;
    for (; level < 64 && lua_getstack(L, level, &ar); ++level)
        if (lua_getinfo(L, "Sl", &ar) && ar.currentline > 0)
            return std::string(ar.short_src) + ":" + std::to_string(ar.currentline);
    return {};
}

// An error value as text, without running any of its metamethods.
std::string describeError(lua_State* L, int index) {
    switch (lua_type(L, index)) {
    case LUA_TSTRING: {
        size_t n = 0;
        const char* s = lua_tolstring(L, index, &n);
        return std::string(s, n);
    }
    case LUA_TNUMBER:
        return stdString(lua_tonumber(L, index));
    case LUA_TBOOLEAN:
        return lua_toboolean(L, index) ? "true" : "false";
    default:
        return std::string("(error object is a ") + lua_typename(L, lua_type(L, index)) + " value)";
    }
}

// The kinds of value a callback's result or error can be read as.
bool readableResult(int type) {
    return type == LUA_TNIL || type == LUA_TBOOLEAN || type == LUA_TNUMBER || type == LUA_TSTRING ||
           type == LUA_TTABLE;
}

struct Thunk {
    void (*run)(lua_State*, void*);
    void* fn;
};

} // namespace

// The bridge between the C entry points and the host's private state.
struct TembraLuaAccess {
    // Every registered name is this closure, with the host and the function's place in the table as
    // upvalues: each state reaches the host that made it.
    static int dispatch(lua_State* L) {
        auto* host = static_cast<TembraLua*>(lua_touserdata(L, lua_upvalueindex(1)));
        auto index = static_cast<size_t>(lua_tointeger(L, lua_upvalueindex(2)));
        const auto& table = scriptFunctions();
        if (!host || index >= table.size()) return 0;
        struct Running {
            TembraLua& host;
            Running(TembraLua& h, lua_State* L) : host(h) {
                host.running_.push_back(L);
                ++host.depth_;
            }
            ~Running() {
                --host.depth_;
                host.running_.pop_back();
            }
        };
        bool ok;
        {
            Running running(*host, L);
            ok = runHostFunction(L, *host, table[index]);
        }
        if (!ok) return lua_error(L);
        return 1;
    }

    static void* allocate(void* ud, void* ptr, size_t osize, size_t nsize) {
        auto* host = static_cast<TembraLua*>(ud);
        size_t old = ptr ? osize : 0;
        if (nsize == 0) {
            std::free(ptr);
            host->memoryUsed_ -= old;
            return nullptr;
        }
        if (nsize > old && host->memoryUsed_ - old + nsize > kMemoryLimit) return nullptr;
        void* grown = std::realloc(ptr, nsize);
        if (grown) host->memoryUsed_ = host->memoryUsed_ - old + nsize;
        return grown;
    }

    // Runs the thunk passed as light userdata; protect() calls it through lua_pcall.
    static int runThunk(lua_State* L) {
        auto* thunk = static_cast<Thunk*>(lua_touserdata(L, 1));
        lua_settop(L, 0);
        thunk->run(L, thunk->fn);
        return 0;
    }

    // The message handler of every protected call: notes where the error was raised and hands the error
    // value on unchanged.
    static int onError(lua_State* L) {
        auto* host = static_cast<TembraLua*>(lua_touserdata(L, lua_upvalueindex(1)));
        if (host) host->errorAt_ = whereFrom(L, 1);
        return 1;
    }

    // The count hook: past the budget the running call is abandoned. From then on every instruction
    // raises, so no pcall, xpcall or coroutine inside the script can keep it going.
    static void onCount(lua_State* L, lua_Debug*) {
        lua_pushlightuserdata(L, const_cast<char*>(&kHostKey));
        lua_rawget(L, LUA_REGISTRYINDEX);
        auto* host = static_cast<TembraLua*>(lua_touserdata(L, -1));
        lua_pop(L, 1);
        if (!host) return;
        if (!host->overBudget_) {
            if (std::chrono::steady_clock::now() < host->deadline_) return;
            host->overBudget_ = true;
            host->overBudgetAt_ = whereFrom(L, 0);
            lua_sethook(L, &TembraLuaAccess::onCount, LUA_MASKCOUNT, 1);
        }
        lua_pushliteral(L, "the script ran out of time");
        lua_error(L);
    }
};

template <typename Fn> int TembraLua::protect(lua_State* L, Fn&& fn) {
    using F = std::remove_reference_t<Fn>;
    int base = lua_gettop(L);
    if (!lua_checkstack(L, 3)) {
        lua_pushliteral(L, "stack overflow");
        return LUA_ERRERR;
    }
    Thunk thunk{[](lua_State* S, void* f) { (*static_cast<F*>(f))(S); }, &fn};
    errorAt_.clear();
    lua_rawgeti(L, LUA_REGISTRYINDEX, handlerRef_);
    lua_rawgeti(L, LUA_REGISTRYINDEX, runnerRef_);
    lua_pushlightuserdata(L, &thunk);
    int status = lua_pcall(L, 1, 0, base + 1);
    if (status == 0) {
        lua_settop(L, base);
    } else {
        lua_replace(L, base + 1);
        lua_settop(L, base + 1);
    }
    return status;
}

void TembraLua::setTimeBudget(std::chrono::milliseconds budget) {
    timeBudget = budget.count() > 0 ? budget : kTimeBudget;
}

void TembraLua::startBudget() {
    deadline_ = std::chrono::steady_clock::now() + timeBudget;
}

void TembraLua::reportError(const std::string& during, std::string message) {
    if (reported_.size() > kMaxReportedErrors) return;
    // Most messages already start where they were raised; the others get the place the handler found.
    std::string at = errorAt_.empty() ? script_ : errorAt_;
    std::string file = at.substr(0, at.rfind(':'));
    if (message.rfind(file + ":", 0) != 0) message = at + ": " + message;
    std::string line = "Lua error in " + during + ": " + message;
    if (reported_.size() == kMaxReportedErrors) {
        reported_.insert(line);
        trace("Lua error in ", during, ": ", script_,
              ": too many different errors, the others are not shown");
        return;
    }
    if (reported_.insert(line).second) trace(line);
}

std::string TembraLua::overBudgetMessage(const std::string& during) const {
    return (overBudgetAt_.empty() ? script_ : overBudgetAt_) + ": " + during + " ran longer than " +
           stdString(static_cast<double>(timeBudget.count()) / 1000) + " seconds";
}

void TembraLua::abandon(const std::string& during) {
    std::string message = overBudgetMessage(during) + "; the script is stopped";
    Application::current().alert(message, "Error on .LUA script!");
    trace("Error on .LUA script! ", message);
    stop();
}

std::shared_ptr<TembraLua> TembraLua::create(const std::string& script) {
    std::shared_ptr<TembraLua> host(new TembraLua(script));
    host->load();
    return host;
}

TembraLua::TembraLua(std::string script) : script_(std::move(script)) {}

TembraLua::~TembraLua() {
    close();
}

void TembraLua::load() {
    lua = lua_newstate(&TembraLuaAccess::allocate, this);
    // Engines built without 64-bit references take no allocator of their own.
    if (!lua) lua = luaL_newstate();
    if (!lua) {
        trace("Error on .LUA script! not enough memory for ", script_);
        return;
    }
    LuaSandbox::open(lua);
    // Compiled loops never run the count hook, so the budget needs the interpreter; it is fast enough for
    // anything a song script does.
    luaJIT_setmode(lua, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
    lua_pushlightuserdata(lua, const_cast<char*>(&kHostKey));
    lua_pushlightuserdata(lua, this);
    lua_rawset(lua, LUA_REGISTRYINDEX);
    lua_pushlightuserdata(lua, this);
    lua_pushcclosure(lua, &TembraLuaAccess::onError, 1);
    handlerRef_ = luaL_ref(lua, LUA_REGISTRYINDEX);
    lua_pushcfunction(lua, &TembraLuaAccess::runThunk);
    runnerRef_ = luaL_ref(lua, LUA_REGISTRYINDEX);
    lua_sethook(lua, &TembraLuaAccess::onCount, LUA_MASKCOUNT, kCountInterval);

    // The file's top level runs before any global or function below exists.
    startBudget();
    int status = luaL_loadfilex(lua, script_.c_str(), "t");
    if (status == 0) status = lua_pcall(lua, 0, LUA_MULTRET, 0);
    if (status != 0 && (overBudget_ || lua_isstring(lua, 1))) {
        std::string message;
        if (overBudget_) {
            message = overBudgetMessage("the top level");
        } else {
            message = describeError(lua, 1);
            // Some load errors (a precompiled chunk) do not say which file they are about.
            if (message.find(script_) == std::string::npos) message = script_ + ": " + message;
        }
        Application::current().alert(message, "Error on .LUA script!");
        trace("Error on .LUA script! ", message);
        close();
        return;
    }
    lua_settop(lua, 0);
    trace("Lua file loaded succesfully:", script_);

    lePlayState = std::dynamic_pointer_cast<PlayState>(FlxG::state);
    publishGlobals();
    registerFunctions();
    call("onCreate", {});
}

void TembraLua::publishGlobals() {
    Dynamic song = PlayState::SONG;
    set("Function_Stop", Function_Stop);
    set("Function_Continue", Function_Continue);
    set("luaDebugMode", false);
    set("luaDeprecatedWarnings", true);
    set("curBpm", Conductor::bpm);
    set("bpm", song.get("bpm"));
    set("scrollSpeed", song.get("speed"));
    set("crochet", Conductor::crochet);
    set("stepCrochet", Conductor::stepCrochet);
    set("songLength", FlxG::sound.music ? FlxG::sound.music->length() : 0.0);
    set("songName", song.get("song"));
    set("startedCountdown", false);
    set("isStoryMode", PlayState::isStoryMode);
    set("difficulty", PlayState::storyDifficulty);
    set("weekRaw", PlayState::storyWeek);
    set("week", WeekData::getCurrentWeekNumber());
    set("seenCutscene", PlayState::seenCutscene);
    set("cameraX", 0);
    set("cameraY", 0);
    set("screenWidth", FlxG::width);
    set("screenHeight", FlxG::height);
    set("curBeat", 0);
    set("curStep", 0);
    set("score", 0);
    set("misses", 0);
    set("hits", 0);
    set("rating", 0);
    set("ratingName", "");
    set("mustHitSection", false);
    set("botPlay", PlayState::cpuControlled);
    for (int i = 0; i < 4; ++i) {
        std::string n = std::to_string(i);
        set("defaultPlayerStrumX" + n, 0);
        set("defaultPlayerStrumY" + n, 0);
        set("defaultOpponentStrumX" + n, 0);
        set("defaultOpponentStrumY" + n, 0);
    }
    set("downscroll", ClientPrefs::downScroll);
    set("middlescroll", ClientPrefs::middleScroll);
    set("framerate", ClientPrefs::framerate);
    set("ghostTapping", ClientPrefs::ghostTapping);
    set("hideHud", ClientPrefs::hideHud);
    set("hideTime", ClientPrefs::hideTime);
    set("cameraZoomOnBeat", ClientPrefs::camZooms);
    set("flashingLights", ClientPrefs::flashing);
    set("noteOffset", ClientPrefs::noteOffset);
    set("lowQuality", ClientPrefs::lowQuality);
}

void TembraLua::registerFunctions() {
    const auto& table = scriptFunctions();
    for (size_t i = 0; i < table.size() && isOpen(); ++i) {
        // A metatable the top level put on the globals may refuse the name, or never return.
        startBudget();
        int status = protect(lua, [&](lua_State* L) {
            lua_pushlightuserdata(L, this);
            lua_pushinteger(L, static_cast<lua_Integer>(i));
            lua_pushcclosure(L, &TembraLuaAccess::dispatch, 2);
            lua_setglobal(L, table[i].name);
        });
        if (status == 0) continue;
        std::string message = describeError(lua, -1);
        lua_pop(lua, 1);
        if (overBudget_) {
            abandon(std::string("registering ") + table[i].name);
            return;
        }
        reportError(std::string("registering ") + table[i].name, message);
    }
}

lua_State* TembraLua::active() const {
    return running_.empty() ? lua : running_.back();
}

Dynamic TembraLua::call(const std::string& event, const std::vector<Dynamic>& args) {
    if (!isOpen() || overBudget_) return Dynamic(Function_Continue);
    lua_State* L = active();
    int base = lua_gettop(L);
    if (depth_ >= kMaxDepth) {
        std::string message = script_ + ": callbacks nested too deep";
        reportError(event, message);
        return Dynamic(message);
    }
    if (depth_ == 0) startBudget();
    bool defined = false;
    Dynamic result(Function_Continue);
    ++depth_;
    // Everything that touches the script runs protected: the look-up may meet a metatable on the globals,
    // and any allocation may run a finalizer; either may raise.
    int status = protect(L, [&](lua_State* S) {
        lua_getglobal(S, event.c_str());
        // The engine would report "attempt to call a nil value"; an undefined callback costs only this read.
        if (lua_isnil(S, -1)) return;
        defined = true;
        if (!lua_checkstack(S, static_cast<int>(args.size()) + 2)) luaL_error(S, "stack overflow");
        for (const Dynamic& a : args)
            LuaValues::push(S, a);
        lua_call(S, static_cast<int>(args.size()), 1);
        if (readableResult(lua_type(S, -1))) result = LuaValues::read(S, -1);
    });
    --depth_;
    if (status != 0 && !overBudget_) {
        int type = lua_type(L, -1);
        if (type == LUA_TSTRING && std::string_view(lua_tostring(L, -1)) == "attempt to call a nil value") {
            // Function_Continue, as for an undefined callback.
        } else {
            if (readableResult(type)) result = LuaValues::read(L, -1);
            reportError(defined ? event : event + " (looking it up)", describeError(L, -1));
        }
    }
    lua_settop(L, base);
    if (overBudget_) {
        // Nested calls unwind as Function_Continue; the outermost one reports and stops the script.
        if (depth_ == 0) abandon(event);
        return Dynamic(Function_Continue);
    }
    if (closePending_ && depth_ == 0) close();
    return result;
}

void TembraLua::set(const std::string& variable, const Dynamic& value) {
    if (!isOpen() || overBudget_) return;
    lua_State* L = active();
    // A metatable on the globals runs script code here too.
    if (depth_ == 0) startBudget();
    int status = protect(L, [&](lua_State* S) {
        LuaValues::push(S, value);
        lua_setglobal(S, variable.c_str());
    });
    if (status == 0) return;
    if (!overBudget_) reportError("setting " + variable, describeError(L, -1));
    lua_pop(L, 1);
    if (overBudget_ && depth_ == 0) abandon("setting " + variable);
}

void TembraLua::stop() {
    sprites.clear();
    accessedProps.clear();
    tweens.clear();
    if (!lua || closePending_) return;
    // Stopped from inside one of its own calls: the state closes once that call has returned.
    if (depth_ > 0)
        closePending_ = true;
    else
        close();
}

void TembraLua::close() {
    closePending_ = false;
    if (lua) {
        lua_sethook(lua, nullptr, 0, 0);
        lua_close(lua);
    }
    lua = nullptr;
}

void TembraLua::setTweensActive(bool value) {
    if (!isOpen()) return;
    for (auto& [tag, tween] : tweens)
        if (tween) tween->active = value;
}

Dynamic TembraLua::screen() const {
    auto ps = lePlayState.lock();
    return ps ? Dynamic(ObjectPtr(ps)) : Dynamic();
}

int TembraLua::stackDepth() const {
    return lua ? lua_gettop(lua) : 0;
}

void reflectTembraLua() {
    REFLECT_CLASS(TembraLua, "TembraLua")
        .staticField("Function_Stop", &ScriptHost::Function_Stop)
        .staticField("Function_Continue", &ScriptHost::Function_Continue)
        .readOnly("lePlayState", [](const TembraLua& h) { return h.lePlayState.lock(); })
        .readOnly("tweens", &TembraLua::tweens)
        .readOnly("sprites", &TembraLua::sprites)
        .readOnly("accessedProps", &TembraLua::accessedProps)
        .readOnly("timers", &TembraLua::timers);
}
