/*
 * Writes a 44-byte header followed by the samples as 16-bit integers. Sizes are computed from the
 * clip beforehand, so the file is written front to back without seeking.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace {

void PutU32(std::ofstream& out, std::uint32_t v) {
  // Shifting puts the low byte first, as RIFF requires, whatever the host's byte order.
  const char bytes[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                         static_cast<char>(v >> 24)};
  out.write(bytes, 4);
}

void PutU16(std::ofstream& out, std::uint16_t v) {
  const char bytes[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
  out.write(bytes, 2);
}

}  // namespace

bool WavWriter::Write(const std::string& path, const SampleBuffer& clip) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  constexpr std::uint16_t kChannels = 1;
  constexpr std::uint16_t kBits = 16;
  constexpr std::uint32_t kBlockAlign = kChannels * kBits / 8;
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(clip.Size()) * kBlockAlign;

  out.write("RIFF", 4);
  // Counts what follows this field: 36 header bytes plus the data, so 100 samples give 236.
  PutU32(out, 36 + dataBytes);
  out.write("WAVE", 4);
  out.write("fmt ", 4);
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, kChannels);
  PutU32(out, SampleBuffer::kSampleRate);
  PutU32(out, SampleBuffer::kSampleRate * kBlockAlign);
  PutU16(out, kBlockAlign);
  PutU16(out, kBits);
  out.write("data", 4);
  PutU32(out, dataBytes);
  for (float s : clip.Samples()) {
    // Clamping first keeps loud samples from wrapping to the opposite sign; full scale maps to
    // 32767 and -32767.
    const long value = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    PutU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
  }
  return static_cast<bool>(out);
}
