#pragma once
#include <vector>

class FieldReader;

// One challenge script; entry i of the three lists describes the i-th obstacle.
struct ChallengeData {
    int id = 0;                   // the script's level within its kind
    std::vector<int> blocks;      // crow kind: the crow pattern (1..4); other kinds: read, not used
    std::vector<int> startSide;   // 0 = from the left, anything else = from the right
    std::vector<float> slideTime; // seconds: the block's slide, or each crow's flight

    void Read(const FieldReader& reader);
};
