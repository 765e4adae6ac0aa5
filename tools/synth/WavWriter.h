#pragma once

#include <string>

#include "SampleBuffer.h"

// Writes a clip as a 16-bit PCM mono RIFF/WAVE file.
class WavWriter {
 public:
  // Returns false (and writes nothing usable) when the file cannot be written.
  static bool Write(const std::string& path, const SampleBuffer& clip);
};
