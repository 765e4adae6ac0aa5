#pragma once

#include <cstddef>
#include <vector>

// A mono clip of float samples in -1..1 at the synth's fixed rate.
class SampleBuffer {
 public:
  static constexpr int kSampleRate = 32000;  // clips top out near 14 kHz; a third lighter than 44.1 kHz

  SampleBuffer() = default;
  explicit SampleBuffer(std::size_t count);
  static SampleBuffer OfSeconds(double seconds);
  static std::size_t SamplesFor(double seconds);

  std::size_t Size() const { return samples_.size(); }
  double Seconds() const { return static_cast<double>(samples_.size()) / kSampleRate; }
  float& operator[](std::size_t i) { return samples_[i]; }
  float operator[](std::size_t i) const { return samples_[i]; }
  std::vector<float>& Samples() { return samples_; }
  const std::vector<float>& Samples() const { return samples_; }

  // Adds other starting at offset, growing this buffer when other runs past its end.
  void Mix(const SampleBuffer& other, std::size_t offset, float gain = 1.0f);
  // Adds other starting at offset; whatever runs past the end comes back in at the start (loops).
  void MixWrapped(const SampleBuffer& other, std::size_t offset, float gain = 1.0f);
  void MixAt(const SampleBuffer& other, double seconds, float gain = 1.0f);

  void Scale(float gain);
  void Resize(std::size_t count) { samples_.resize(count, 0.0f); }
  // Subtracts the mean so the clip carries no DC offset.
  void RemoveDc();
  // Short raised-cosine ramps so the clip starts and ends at silence.
  void FadeEdges(double inSeconds, double outSeconds);
  // Drops trailing samples quieter than threshold, keeping a short pad.
  void TrimSilence(float threshold);

 private:
  std::vector<float> samples_;
};
