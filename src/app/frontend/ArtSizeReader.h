#pragma once
#include <filesystem>

namespace frontend {

// Reads the sizes of the art files ahead, in the spare time of frames (the loading screen has
// plenty): a scene built later then parses no SVG just to learn its size. Walks the sprite
// cache's assets folder once, a few files at a time.
class ArtSizeReader {
public:
    // Reads files for about seconds (one at least); false once every file has been read.
    bool Read(double seconds);

private:
    bool started_ = false;
    bool done_ = false;
    std::filesystem::recursive_directory_iterator next_;
};

}  // namespace frontend
