#pragma once
// The front end's part of the start-up: its reflection tables and its screens by name.
void registerFrontEnd();
