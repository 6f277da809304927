/*
 * Small stateless helpers around one shared value, difficultyStuff, which scripts can replace
 * through the reflected property and difficultyString indexes with GameState::storyDifficulty. The
 * file, sound and link helpers each vet their argument before acting on it: a refused or
 * unreadable path throws, while a missing sound or an empty link is passed over.
 */
#include "core/CoolUtil.h"

#include "core/GameState.h"
#include "core/Paths.h"
#include "platform/assets/AssetId.h"
#include "platform/assets/Assets.h"
#include "platform/assets/GameFiles.h"
#include "platform/reflect/Builder.h"
#include "platform/util/EReg.h"
#include "platform/util/FileSystem.h"
#include "platform/util/StringTools.h"
#include "platform/util/Trace.h"
#include "platform/util/UrlOpener.h"

Dynamic CoolUtil::difficultyStuff =
    Dynamic::array({Dynamic::array({"Canon", ""}), Dynamic::array({"Evil", "-evil"})});

std::string CoolUtil::difficultyString() {
    int32_t i = GameState::storyDifficulty;
    // The sign is tested before the cast because -1 as size_t would become a huge index. With the
    // built-in table, index 1 gives "EVIL".
    Dynamic row = i < 0 ? Dynamic() : difficultyStuff.at(static_cast<size_t>(i));
    if (row.isNull()) {
        traceLimited("no difficulty ", i);
        return "";
    }
    return StringTools::toUpperCase(row.at(0).asString());
}

double CoolUtil::boundTo(double value, double min, double max) {
    // NaN fails both comparisons and comes back unchanged.
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

std::vector<std::string> CoolUtil::coolTextFile(std::string_view path) {
    // The path is often built from a song name; it must name a file of the game's assets/ or mods/.
    auto file = GameFiles::find(path);
    if (file.found == GameFiles::Found::Refused)
        throw FileError("text file path refused: " + std::string(path), std::string(path));
    if (!file) throw FileError("cannot read file " + std::string(path), std::string(path));
    // Trimming the whole text first drops blank lines at its start and end, so only blank lines
    // between others survive. The trim per line then removes indentation and the carriage return
    // of CRLF files.
    std::vector<std::string> lines = StringTools::split(StringTools::trim(File::getContent(file.path)), "\n");
    for (auto& line : lines)
        line = StringTools::trim(line);
    return lines;
}

std::vector<int32_t> CoolUtil::numberArray(int32_t max, int32_t min) {
    std::vector<int32_t> out;
    // max is excluded: numberArray(3, 0) gives 0, 1, 2, and max <= min gives an empty list.
    for (int64_t i = min; i < max; ++i)
        out.push_back(static_cast<int32_t>(i));
    return out;
}

void CoolUtil::precacheSound(std::string_view sound, std::optional<std::string_view> library) {
    std::string id = Paths::sound(sound, library);
    if (Assets::cache.hasSound(id)) return;
    if (Assets::exists(id, AssetType::SOUND) || Assets::exists(id, AssetType::MUSIC))
        Assets::getSound(id, true);
}

void CoolUtil::browserLoad(std::string_view site) {
    if (site.empty()) return;
    std::string url(site);
    EReg web("^https?://");
    if (!web.match(url)) url = "http://" + url;
    Lib::getURL(URLRequest(url), "_blank");
}

void reflectCoolUtil() {
    REFLECT_CLASS(CoolUtil, "CoolUtil")
        .staticProperty(
            "difficultyStuff", [] { return CoolUtil::difficultyStuff; },
            [](Dynamic v) { CoolUtil::difficultyStuff = v.isArray() ? v : Dynamic(); })
        .staticMethod("difficultyString", &CoolUtil::difficultyString)
        .staticMethod("boundTo", &CoolUtil::boundTo)
        .staticMethod(
            "coolTextFile", +[](std::string path) { return CoolUtil::coolTextFile(path); })
        .staticMethod("numberArray", &CoolUtil::numberArray)
        .staticMethod(
            "precacheSound",
            +[](std::string sound, std::optional<std::string> library) {
                // The views point into this lambda's own string parameters, which outlive the
                // call.
                CoolUtil::precacheSound(sound,
                                        library ? std::optional<std::string_view>(*library) : std::nullopt);
            })
        .staticMethod(
            "browserLoad", +[](std::string site) { CoolUtil::browserLoad(site); })
        .instantiable();
}
