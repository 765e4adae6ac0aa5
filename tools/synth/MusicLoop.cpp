/*
 * Turns the text patterns of a song into notes on a grid of eighths and mixes the rendered voices
 * into one circular buffer. Render parses the melody once and reuses it for its parts, then adds
 * pad, chord patterns and drums, and applies the reverb last so the whole mix shares one room.
 * Pitches go through ScaleNote, and positions derive from samplesPerBeat_, which keeps the parts
 * aligned.
 */
#include "MusicLoop.h"

#include <cmath>
#include <sstream>

#include "Pitch.h"

namespace {
constexpr int kEighthsPerBar = 8;
constexpr int kSixteenthsPerBar = 16;
}  // namespace

// Rounding the beat to whole samples makes the loop length an exact multiple of it, so the beat
// grid meets itself at the seam.
MusicLoop::MusicLoop(const SongDef& song)
    : song_(song),
      samplesPerBeat_(static_cast<std::size_t>(std::lround(60.0 * SampleBuffer::kSampleRate / song.beatsPerMinute))) {}

std::size_t MusicLoop::LengthInSamples() const { return static_cast<std::size_t>(song_.bars) * 4 * samplesPerBeat_; }

std::size_t MusicLoop::StepStart(int eighth) const {
  // Rounds from the loop start, so errors do not add up: with 22051 samples per beat, step 1 lands
  // on 11026 and step 2 on exactly 22051.
  return static_cast<std::size_t>(std::lround(eighth * static_cast<double>(samplesPerBeat_) / 2.0));
}

double MusicLoop::StepSeconds() const { return static_cast<double>(samplesPerBeat_) / 2.0 / SampleBuffer::kSampleRate; }

// Degrees outside the scale wrap into neighbouring octaves. With seven notes, degree 9 has index 8
// and gives the second note one octave up; degree 0 gives the seventh note one octave down. The
// scale must not be empty, since its size divides the index.
int MusicLoop::ScaleNote(int degree, int octave) const {
  const int size = static_cast<int>(song_.scale.size());
  int index = degree - 1;
  int octaves = octave;
  while (index < 0) index += size, --octaves;
  octaves += index / size;
  return song_.tonic + 12 * octaves + song_.scale[static_cast<std::size_t>(index % size)];
}

// Chords cycle when the song has more bars than chords. Tones are counted in scale degrees, so
// root 2 with tone 3 asks for degree 4 and the scale decides whether the third is major or minor.
// An unlisted tone falls back to the root.
int MusicLoop::ChordTone(int bar, int tone) const {
  const int root = song_.chords[static_cast<std::size_t>(bar) % song_.chords.size()];
  switch (tone) {
    case 3: return ScaleNote(root + 2, 0);
    case 5: return ScaleNote(root + 4, 0);
    case 7: return ScaleNote(root + 6, 0);
    case 8: return ScaleNote(root, 1);
    default: return ScaleNote(root, 0);
  }
}

std::vector<MusicLoop::Note> MusicLoop::ParseMelody() const {
  std::vector<Note> notes;
  std::istringstream tokens(song_.melody);
  std::string token;
  int step = 0;
  while (tokens >> token) {
    if (token == "|") continue;
    if (token == "-") {
      // Extends the last note only if it ends right here. In "1 - . -" the note gets length 2, and
      // the final dash is just silence because the rest broke the tie.
      if (!notes.empty() && notes.back().step + notes.back().length == step) ++notes.back().length;
      ++step;
      continue;
    }
    if (token == ".") {
      ++step;
      continue;
    }
    int shift = 0, octave = 0;
    std::size_t at = 0;
    if (token[at] == '#') shift = 1, ++at;
    else if (token[at] == 'b') shift = -1, ++at;
    const int degree = token[at] - '0';
    // After the single degree digit, a quote raises the octave and any other character lowers it.
    for (++at; at < token.size(); ++at) octave += token[at] == '\'' ? 1 : -1;
    notes.push_back({step, 1, static_cast<double>(ScaleNote(degree, octave) + shift)});
    ++step;
  }
  return notes;
}

std::vector<MusicLoop::Note> MusicLoop::ParseChordPattern(const std::string& pattern, int octave) const {
  std::vector<std::string> bar;
  std::istringstream tokens(pattern);
  std::string token;
  while (tokens >> token) bar.push_back(token);
  std::vector<Note> notes;
  if (bar.empty()) return notes;
  for (int b = 0; b < song_.bars; ++b) {
    for (int i = 0; i < kEighthsPerBar; ++i) {
      // The pattern describes one bar: a shorter one repeats within the bar, and tokens past the
      // eighth are not read.
      const std::string& t = bar[static_cast<std::size_t>(i) % bar.size()];
      const int step = b * kEighthsPerBar + i;
      if (t == ".") continue;
      if (t == "-") {
        // A dash opening a bar ties over the bar line, so the held note keeps the previous bar's
        // chord.
        if (!notes.empty() && notes.back().step + notes.back().length == step) ++notes.back().length;
        continue;
      }
      int lift = 0;
      for (char c : t) lift += c == '\'' ? 1 : 0;
      notes.push_back({step, 1, static_cast<double>(ChordTone(b, t[0] - '0') + 12 * (octave + lift))});
    }
  }
  return notes;
}

void MusicLoop::RenderNotes(const std::vector<Note>& notes, const InstrumentDef& instrument, float gain,
                            SampleBuffer& loop) const {
  for (const Note& note : notes) {
    // Downbeats a touch stronger than the eighths between them.
    const float accent = note.step % 2 == 0 ? 1.0f : 0.82f;
    // Closing the gate at 92% separates repeated notes: a length of 2 is held for 1.84 eighths.
    const double gate = 0.92 * note.length * StepSeconds();
    loop.MixWrapped(Voice::Render(instrument, Pitch::Hz(note.midi), gate), StepStart(note.step), gain * accent);
  }
}

void MusicLoop::RenderPad(SampleBuffer& loop) const {
  if (song_.padGain <= 0.0f) return;
  // The pad is held for the full bar, without the 0.92 shortening, so chords join up.
  const double gate = kEighthsPerBar * StepSeconds();
  for (int b = 0; b < song_.bars; ++b) {
    for (int tone : {1, 3, 5}) {
      const double midi = ChordTone(b, tone) + 12.0 * song_.padOctave;
      loop.MixWrapped(Voice::Render(song_.pad, Pitch::Hz(midi), gate), StepStart(b * kEighthsPerBar), song_.padGain);
    }
  }
}

void MusicLoop::RenderDrums(const DrumPart& drum, SampleBuffer& loop) const {
  if (drum.hits.empty() || drum.pattern.empty()) return;
  std::size_t variant = 0;
  for (int b = 0; b < song_.bars; ++b) {
    for (int i = 0; i < kSixteenthsPerBar; ++i) {
      const char c = drum.pattern[static_cast<std::size_t>(i) % drum.pattern.size()];
      if (c != 'x' && c != 'o') continue;
      const float level = c == 'x' ? 1.0f : 0.5f;
      const double beat = b * 4 + i / 4.0;
      const auto start = static_cast<std::size_t>(std::lround(beat * static_cast<double>(samplesPerBeat_)));
      // The variant advances only on sounding hits and runs on across bars, so successive hits
      // rotate through the recordings.
      loop.MixWrapped(drum.hits[variant++ % drum.hits.size()], start, drum.gain * level);
    }
  }
}

SampleBuffer MusicLoop::Render() const {
  SampleBuffer loop(LengthInSamples());
  const std::vector<Note> melody = ParseMelody();
  for (const MelodyPart& part : song_.melodyParts) {
    std::vector<Note> shifted = melody;
    // Shifts a copy, so one part's octave does not leak into the next.
    for (Note& n : shifted) n.midi += 12.0 * part.octave;
    RenderNotes(shifted, part.instrument, part.gain, loop);
  }
  RenderPad(loop);
  for (const ChordPart& part : song_.chordParts) {
    RenderNotes(ParseChordPattern(part.pattern, part.octave), part.instrument, part.gain, loop);
  }
  for (const DrumPart& drum : song_.drums) RenderDrums(drum, loop);
  Reverb room(song_.reverb);
  room.ApplyToLoop(loop);
  return loop;
}
