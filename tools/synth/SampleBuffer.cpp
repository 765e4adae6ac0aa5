/*
 * Holds the sample storage that the synth's sounds are rendered into, with mixing, level and edge
 * operations that work in place. Times in seconds are turned into sample counts by SamplesFor, so
 * offsets and lengths round the same way throughout.
 */
#include "SampleBuffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

SampleBuffer::SampleBuffer(std::size_t count) : samples_(count, 0.0f) {}

SampleBuffer SampleBuffer::OfSeconds(double seconds) { return SampleBuffer(SamplesFor(seconds)); }

std::size_t SampleBuffer::SamplesFor(double seconds) {
  // Rounds to the nearest sample: 0.006 s becomes 192. Zero and negative times give 0, which
  // avoids converting a negative value to an unsigned count.
  return seconds <= 0.0 ? 0 : static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

void SampleBuffer::Mix(const SampleBuffer& other, std::size_t offset, float gain) {
  if (offset + other.Size() > samples_.size()) samples_.resize(offset + other.Size(), 0.0f);
  for (std::size_t i = 0; i < other.Size(); ++i) samples_[offset + i] += gain * other.samples_[i];
}

void SampleBuffer::MixWrapped(const SampleBuffer& other, std::size_t offset, float gain) {
  const std::size_t size = samples_.size();
  // An empty loop has nowhere to wrap to, and the modulo below would divide by zero.
  if (size == 0) return;
  std::size_t at = offset % size;
  for (std::size_t i = 0; i < other.Size(); ++i) {
    samples_[at] += gain * other.samples_[i];
    // Wrapping per sample lets other be longer than the loop; it then laps round and adds onto
    // itself.
    if (++at == size) at = 0;
  }
}

void SampleBuffer::MixAt(const SampleBuffer& other, double seconds, float gain) {
  Mix(other, SamplesFor(seconds), gain);
}

void SampleBuffer::Scale(float gain) {
  for (float& s : samples_) s *= gain;
}

void SampleBuffer::RemoveDc() {
  if (samples_.empty()) return;
  double sum = 0.0;
  for (float s : samples_) sum += s;
  const float mean = static_cast<float>(sum / static_cast<double>(samples_.size()));
  for (float& s : samples_) s -= mean;
}

void SampleBuffer::FadeEdges(double inSeconds, double outSeconds) {
  const std::size_t size = samples_.size();
  const std::size_t fadeIn = std::min(SamplesFor(inSeconds), size);
  // Both ramps are capped at the clip's length, so on a very short clip they overlap and their
  // gains multiply.
  const std::size_t fadeOut = std::min(SamplesFor(outSeconds), size);
  // Raised cosine: zero slope at both ends of the ramp, so the fade itself does not click.
  for (std::size_t i = 0; i < fadeIn; ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(fadeIn);
    samples_[i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * x));
  }
  for (std::size_t i = 0; i < fadeOut; ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(fadeOut);
    // Counts back from the end: i = 0 silences the very last sample.
    samples_[size - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * x));
  }
}

void SampleBuffer::TrimSilence(float threshold) {
  std::size_t last = samples_.size();
  while (last > 0 && std::fabs(samples_[last - 1]) < threshold) --last;
  // The pad is 320 samples. The clip is only ever shortened, and one that is quiet throughout
  // keeps at most this pad.
  const std::size_t pad = SamplesFor(0.01);
  if (last + pad < samples_.size()) samples_.resize(last + pad);
}
