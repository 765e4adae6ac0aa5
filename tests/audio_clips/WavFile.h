#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A 16-bit PCM WAV file read back for checks; stereo files keep their first channel.
class WavFile {
 public:
  // Returns false with a reason in error when the file is missing or not 16-bit PCM.
  bool Load(const std::string& path, std::string& error);

  int sampleRate = 0;
  int channels = 0;
  int bitsPerSample = 0;
  std::vector<std::int16_t> samples;  // one channel

  double Seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};
