#include "scripting/TembraLua.h"

#include <exception>
#include <lua.hpp>

#include "core/ClientPrefs.h"
#include "core/Conductor.h"
#include "core/WeekData.h"
#include "gameplay/PlayState.h"
#include "platform/app/Application.h"
#include "platform/app/FlxG.h"
#include "platform/reflect/Builder.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/util/Trace.h"
#include "scripting/LuaSandbox.h"
#include "scripting/LuaSprite.h"
#include "scripting/LuaValues.h"
#include "scripting/ScriptFunctions.h"

namespace {

constexpr int kMaxArguments = 5;

// The part of a host-function call that holds C++ objects. It leaves one value on the Lua stack and answers
// whether that value is the result or an error message; the caller raises the error once everything here
// has been destroyed, since a Lua error must not jump over live C++ frames.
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
    } catch (...) {
        lua_pushliteral(L, "host function failed");
    }
    return false;
}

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
        host->running_.push_back(L);
        ++host->depth_;
        bool ok = runHostFunction(L, *host, table[index]);
        --host->depth_;
        host->running_.pop_back();
        if (!ok) return lua_error(L);
        return 1;
    }
};

std::shared_ptr<TembraLua> TembraLua::create(const std::string& script) {
    std::shared_ptr<TembraLua> host(new TembraLua(script));
    host->load();
    return host;
}

TembraLua::TembraLua(std::string script) : script_(std::move(script)) {}

TembraLua::~TembraLua() {
    if (lua) lua_close(lua);
}

void TembraLua::load() {
    lua = luaL_newstate();
    if (!lua) {
        trace("Error on .LUA script! not enough memory for ", script_);
        return;
    }
    LuaSandbox::open(lua);

    // The file's top level runs before any global or function below exists.
    int status = luaL_loadfilex(lua, script_.c_str(), "t");
    if (status == 0) status = lua_pcall(lua, 0, LUA_MULTRET, 0);
    if (status != 0 && lua_isstring(lua, 1)) {
        std::string message = lua_tostring(lua, 1);
        // Some load errors (a precompiled chunk) do not say which file they are about.
        if (message.find(script_) == std::string::npos) message = script_ + ": " + message;
        Application::current().alert(message, "Error on .LUA script!");
        trace("Error on .LUA script! ", message);
        lua_close(lua);
        lua = nullptr;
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
    for (size_t i = 0; i < table.size(); ++i) {
        lua_pushlightuserdata(lua, this);
        lua_pushinteger(lua, static_cast<lua_Integer>(i));
        lua_pushcclosure(lua, &TembraLuaAccess::dispatch, 2);
        lua_setglobal(lua, table[i].name);
    }
}

lua_State* TembraLua::active() const {
    return running_.empty() ? lua : running_.back();
}

Dynamic TembraLua::call(const std::string& event, const std::vector<Dynamic>& args) {
    if (!isOpen()) return Dynamic(Function_Continue);
    lua_State* L = active();
    int base = lua_gettop(L);
    if (!lua_checkstack(L, static_cast<int>(args.size()) + 2)) return Dynamic(Function_Continue);
    lua_getglobal(L, event.c_str());
    // The engine would report "attempt to call a nil value"; an undefined callback costs only this read.
    if (lua_isnil(L, -1)) {
        lua_settop(L, base);
        return Dynamic(Function_Continue);
    }
    for (const Dynamic& a : args)
        LuaValues::push(L, a);
    ++depth_;
    lua_pcall(L, static_cast<int>(args.size()), 1, 0);
    --depth_;
    Dynamic result(Function_Continue);
    int type = lua_type(L, -1);
    if (type == LUA_TSTRING && std::string_view(lua_tostring(L, -1)) == "attempt to call a nil value") {
        // Function_Continue, as for an undefined callback.
    } else if (type == LUA_TNIL || type == LUA_TBOOLEAN || type == LUA_TNUMBER || type == LUA_TSTRING ||
               type == LUA_TTABLE) {
        result = LuaValues::read(L, -1);
    }
    lua_settop(L, base);
    if (closePending_ && depth_ == 0) close();
    return result;
}

void TembraLua::set(const std::string& variable, const Dynamic& value) {
    if (!isOpen()) return;
    lua_State* L = active();
    LuaValues::push(L, value);
    lua_setglobal(L, variable.c_str());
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
    if (lua) lua_close(lua);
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
