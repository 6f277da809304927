#!/usr/bin/env bash
# The include rules of the layers: the platform knows nothing of the game and its headless part nothing of
# its backends; each game subsystem includes only those below it; game code includes no SDL, GL, OpenAL or
# LuaJIT header. Prints every offending line and fails if there is one.
set -u
cd "$(dirname "$0")/.."
fail=0
check() {
    local what=$1 pattern=$2
    shift 2
    local hits
    hits=$(grep -rnE "$pattern" --include='*.h' --include='*.cpp' "$@")
    if [ -n "$hits" ]; then
        echo "$what:"
        echo "$hits"
        fail=1
    fi
}
check "the platform includes game code" '#include "(core|sprites|gameplay|scripting|frontend|editors|startup)/' \
    source/platform
check "the headless platform includes a backend" '#include "platform/(app|input|ui)/sdl/|#include "platform/render/gl/|#include "platform/sound/openal/' \
    --exclude-dir=sdl --exclude-dir=gl --exclude-dir=openal source/platform
check "core or sprites include a subsystem above them" '#include "(gameplay|scripting|frontend|editors|startup)/' \
    source/core source/sprites
check "core includes sprites" '#include "sprites/' source/core
check "gameplay includes a subsystem above it" '#include "(scripting|frontend|startup)/' source/gameplay
check "the front end or the editors include the script host or the start-up" '#include "(scripting|startup)/' \
    source/frontend source/editors
check "game code includes an SDL, GL, OpenAL or LuaJIT header" '#include [<"](SDL|AL/|epoxy/|GL/|lua|luajit)' \
    source/core source/sprites source/gameplay source/frontend source/editors source/startup
check "the script host includes an SDL, GL or OpenAL header" '#include [<"](SDL|AL/|epoxy/|GL/)' source/scripting
exit $fail
