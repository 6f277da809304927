// How the gameplay screen talks to its song scripts, and the control flags scripts read by name.
#include <cmath>

#include "core/Controls.h"
#include "gameplay/Judgement.h"
#include "gameplay/PlayState.h"
#include "gameplay/ScriptHost.h"

Dynamic PlayState::callOnLuas(const std::string& event, const std::vector<Dynamic>& args) {
    Dynamic result(ScriptHost::Function_Continue);
    // A callback may load or stop hosts; walk the ones present when it began.
    auto hosts = luaArray;
    for (const auto& host : hosts) {
        if (!host) continue;
        Dynamic v = host->call(event, args);
        if (v.isNull()) {
            result = Dynamic();
            continue;
        }
        double n = Judgement::numericReading(v);
        if (std::isnan(n) || n != ScriptHost::Function_Continue) result = v;
    }
    return result;
}

void PlayState::setOnLuas(const std::string& variable, const Dynamic& value) {
    auto hosts = luaArray;
    for (const auto& host : hosts)
        if (host) host->set(variable, value);
}

bool PlayState::getControl(const std::string& name) {
    auto c = controls();
    if (!c) return false;
    return c->getFlag(name).value_or(false);
}
