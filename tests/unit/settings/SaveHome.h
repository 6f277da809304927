#pragma once
// A throw-away per-user data folder with the main slot bound in it, as the title screen binds it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "platform/app/Application.h"
#include "platform/app/FlxG.h"
#include "platform/save/FlxSave.h"
#include "platform/util/Json.h"

class SaveHome {
public:
    SaveHome() {
        char tmpl[] = "/tmp/morrik-save-XXXXXX";
        home = ::mkdtemp(tmpl);
        if (const char* o = std::getenv("XDG_DATA_HOME")) old_ = o, hadOld_ = true;
        ::setenv("XDG_DATA_HOME", home.c_str(), 1);
        oldMeta_ = Application::current().meta;
        Application::current().meta.company = "kettlebloom99";
        Application::current().meta.file = "MorrikEngine";
        FlxSave::clearCache();
        FlxG::save = FlxSave();
        FlxG::save.bind("tembra", "kettlebloom99");
    }
    ~SaveHome() {
        FlxG::save = FlxSave();
        FlxSave::clearCache();
        Application::current().meta = oldMeta_;
        if (hadOld_)
            ::setenv("XDG_DATA_HOME", old_.c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
    }
    // A slot's file as written, parsed; null when there is none.
    Dynamic onDisk(const std::string& name) const {
        std::ifstream in(home + "/kettlebloom99/MorrikEngine/kettlebloom99/" + name + ".json");
        if (!in) return Dynamic();
        std::stringstream ss;
        ss << in.rdbuf();
        return Json::parse(ss.str());
    }
    // Starts over as a new run would: slots are read from their files again.
    void restart() {
        FlxSave::clearCache();
        FlxG::save = FlxSave();
        FlxG::save.bind("tembra", "kettlebloom99");
    }
    std::string home;

private:
    std::string old_;
    bool hadOld_ = false;
    AppMeta oldMeta_;
};
