#pragma once
// What the gameplay screen needs of a song script. The Lua bridge implements it and installs its factory at
// start-up, so gameplay never includes the scripting layer; without a factory, songs run without scripts.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/util/Dynamic.h"

class ScriptHost {
public:
    // Callback results: Function_Stop cancels the default action where a callback allows it. Scripts may
    // rewrite both by name, so every use reads the current value.
    static int32_t Function_Stop;
    static int32_t Function_Continue;

    virtual ~ScriptHost() = default;
    // Calls the script's global function `event`; Function_Continue when it has none or the host is inert.
    virtual Dynamic call(const std::string& event, const std::vector<Dynamic>& args) = 0;
    virtual void set(const std::string& variable, const Dynamic& value) = 0;
    // Forgets the script's tags and closes its state; later calls do nothing.
    virtual void stop() = 0;

    // Makes the host for the script at `path` (relative to the game folder); loading it runs "onCreate".
    using Factory = std::function<std::shared_ptr<ScriptHost>(const std::string& path)>;
    static Factory factory;
};
