/*
 * Reads a whole WAV file into memory and walks its chunks until the data chunk has filled samples.
 * The format chunk must come first, because its channel count sets the frame size; other chunks
 * are skipped by their length.
 */
#include "audio_clips/WavFile.h"

#include <fstream>
#include <iterator>

namespace {

// Little-endian: bytes 00 7D 00 00 give 32000. The casts to unsigned stop a negative char from
// spreading its sign bits. The caller must make sure four bytes remain.
std::uint32_t U32(const std::vector<char>& b, std::size_t at) {
  return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
         static_cast<std::uint8_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}

std::uint16_t U16(const std::vector<char>& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8);
}

}  // namespace

bool WavFile::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return error = "cannot open " + path, false;
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || std::string(bytes.data(), 4) != "RIFF" || std::string(bytes.data() + 8, 4) != "WAVE") {
    return error = "not a RIFF/WAVE file", false;
  }
  bool haveFormat = false;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string id(bytes.data() + at, 4);
    const std::size_t size = U32(bytes, at + 4);
    const std::size_t body = at + 8;
    if (body + size > bytes.size()) return error = "chunk '" + id + "' runs past the end", false;
    if (id == "fmt ") {
      if (size < 16 || U16(bytes, body) != 1) return error = "not PCM", false;
      channels = U16(bytes, body + 2);
      sampleRate = static_cast<int>(U32(bytes, body + 4));
      bitsPerSample = U16(bytes, body + 14);
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) return error = "data before fmt", false;
      if (bitsPerSample != 16 || channels < 1) return error = "not 16-bit", false;
      const std::size_t frameBytes = 2 * static_cast<std::size_t>(channels);
      // Moves one frame at a time but reads only its first two bytes, the first channel. Ten bytes
      // of stereo give two samples, and the incomplete frame is dropped. Samples are appended, so
      // Load expects a fresh object.
      for (std::size_t f = body; f + frameBytes <= body + size; f += frameBytes) {
        samples.push_back(static_cast<std::int16_t>(U16(bytes, f)));
      }
      return true;
    }
    // A 5-byte body at 20 puts the next chunk at 26, not 25.
    at = body + size + (size & 1);  // chunks are word aligned
  }
  return error = "no data chunk", false;
}
