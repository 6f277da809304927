#pragma once
// Small OGG Vorbis files made on the spot, so audio tests need no checked-in media.
#include <cstdint>
#include <functional>
#include <string>

// The encoded bytes of `frames` frames; sample(frame, channel) gives -1..1 (default: a quiet 440 Hz tone).
std::string makeOgg(int64_t frames, int channels = 2, int rate = 44100,
                    std::function<float(int64_t frame, int channel)> sample = nullptr);
// Writes bytes to a file of that name under the test temp folder and returns its path.
std::string writeTempFile(const std::string& name, const std::string& bytes);
// A tone file of that length, as writeTempFile.
std::string writeOgg(const std::string& name, int64_t frames, int channels = 2, int rate = 44100);
