#pragma once

#include <string>
#include <vector>

#include "SampleBuffer.h"
#include "SongDef.h"

// Renders a SongDef into a seamless loop: every note that rings past the end comes back in at the start.
class MusicLoop {
 public:
  explicit MusicLoop(const SongDef& song);

  SampleBuffer Render() const;
  std::size_t LengthInSamples() const;

 private:
  struct Note {
    int step = 0;         // eighth index from the loop start
    int length = 1;       // eighths held
    double midi = 60.0;
  };

  std::size_t StepStart(int eighth) const;
  double StepSeconds() const;
  int ScaleNote(int degree, int octave) const;  // degree 1-based, any range
  int ChordTone(int bar, int tone) const;       // tone 1,3,5,7 or 8
  std::vector<Note> ParseMelody() const;
  std::vector<Note> ParseChordPattern(const std::string& pattern, int octave) const;
  void RenderNotes(const std::vector<Note>& notes, const InstrumentDef& instrument, float gain,
                   SampleBuffer& loop) const;
  void RenderPad(SampleBuffer& loop) const;
  void RenderDrums(const DrumPart& drum, SampleBuffer& loop) const;

  SongDef song_;
  std::size_t samplesPerBeat_;
};
