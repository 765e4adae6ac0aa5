// tofu-synth: writes every clip of the game as "<name>.wav" into one folder.
//   tofu-synth <output folder>   render all clips
//   tofu-synth --list            print the clip names, one a line
//   tofu-synth --list-music      print the music loops' names, one a line
#include <cstdio>
#include <filesystem>
#include <string>

#include "ClipList.h"
#include "LevelControl.h"
#include "WavWriter.h"

namespace {

int ListClips() {
  for (const ClipEntry& entry : ClipList::All()) std::printf("%s\n", entry.name.c_str());
  return 0;
}

int ListMusic() {
  for (const std::string& name : ClipList::Names(ClipKind::Music)) std::printf("%s\n", name.c_str());
  return 0;
}

int WriteClips(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "tofu-synth: cannot create %s: %s\n", folder.c_str(), error.message().c_str());
    return 1;
  }
  for (const ClipEntry& entry : ClipList::All()) {
    const SampleBuffer clip = ClipList::Build(entry);
    const std::filesystem::path file = folder / (entry.name + ".wav");
    if (!WavWriter::Write(file.string(), clip)) {
      std::fprintf(stderr, "tofu-synth: cannot write %s\n", file.c_str());
      return 1;
    }
    std::printf("%-22s %6.2f s  peak %6.2f dBFS  rms %6.2f dBFS\n", entry.name.c_str(), clip.Seconds(),
                LevelControl::PeakDb(clip), LevelControl::RmsDb(clip));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--list") return ListClips();
  if (argc == 2 && std::string(argv[1]) == "--list-music") return ListMusic();
  if (argc != 2) {
    std::fprintf(stderr, "usage: tofu-synth <output folder> | --list | --list-music\n");
    return 2;
  }
  return WriteClips(argv[1]);
}
