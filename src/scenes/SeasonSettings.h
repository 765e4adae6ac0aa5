#pragma once

// The season windows of the settings (--set season=..., --set christmasEndTime=...) handed to the
// data manager, before anything asks which season runs. Without such settings the data manager
// keeps the windows it was made with.
class SeasonSettings {
public:
    static void Apply();
};
