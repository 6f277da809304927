// Shadows the system header for game code.
#error "game code never includes SDL, GL or OpenAL headers: the platform layer (source/platform) stands between"
