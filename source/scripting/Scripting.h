#pragma once
// Start-up registration of the script host: its reflection tables and the factory through which gameplay
// makes a host for a song script.
void registerScripting();
