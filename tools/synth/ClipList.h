#pragma once

#include <functional>
#include <string>
#include <vector>

#include "SampleBuffer.h"

enum class ClipKind { Effect, Music };

struct ClipEntry {
  std::string name;                       // resource name: the file is "<name>.wav"
  ClipKind kind = ClipKind::Effect;
  std::function<SampleBuffer()> render;   // dry clip, before levels are set
};

// Every clip the game plays, by its resource name. This is the one list the build and the tests read.
class ClipList {
 public:
  static constexpr double kMaxEffectSeconds = 1.5;
  static constexpr double kMinMusicSeconds = 20.0;

  static const std::vector<ClipEntry>& All();
  static std::vector<std::string> Names(ClipKind kind);
  // Renders the clip and sets its level: effects trimmed, faded and normalized; music mastered as a loop.
  static SampleBuffer Build(const ClipEntry& entry);

 private:
  static void FitEffect(SampleBuffer& clip);
};
