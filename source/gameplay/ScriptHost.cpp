/*
 * Storage for the shared callback results and the factory, empty until installed.
 */
#include "gameplay/ScriptHost.h"

int32_t ScriptHost::Function_Stop = 1;
int32_t ScriptHost::Function_Continue = 0;
ScriptHost::Factory ScriptHost::factory;
