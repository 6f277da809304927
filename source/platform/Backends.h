#pragma once
// The backend libraries' part of the start-up: each installs its pieces into the headless platform's seams
// (window and GL video, key and pad translation, pads, text input and clipboard; the audio device). A binary
// that calls neither runs on the null forms: no window, no pads, no device.

// Window, GL renderer, keyboard and pad translation, pads, text input, clipboard.
void registerSdlBackend();
// The audio device, for SoundFrontEnd's default backend.
void registerOpenALBackend();
