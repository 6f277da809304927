#pragma once
// The editors' part of the start-up: their by-name tables. Called once, from registerGame().
void registerEditors();
