#pragma once

class FieldReader;

// One challenge win gold row ("WinRewardData"); row i applies while CurLevel is i, the last row beyond.
struct WindRewardData {
    int level = 0;  // not read by the game
    int gold = 0;   // gold paid for a won challenge

    void Read(const FieldReader& reader);
};
