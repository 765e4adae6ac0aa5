#pragma once
#include <string>

// One contact sheet of the game's art for review: every cat skin, every block skin and buff look,
// every shop icon and every flag, each with its name.
class Gallery {
public:
    // False, with a log line, when the art cannot be read or the PNG cannot be written.
    static bool Write(const std::string& pngPath, const std::string& assetsRoot);
};
