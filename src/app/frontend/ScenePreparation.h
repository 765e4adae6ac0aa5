#pragma once

namespace engine {
class Graphics;
class World;
}  // namespace engine

namespace frontend {

// Keeps the first frame of a newly loaded scene off the screen until its textures are made, so
// no frame of the new scene stalls on rasterizing its art. The scene's first frame is drawn in
// slices of at most sliceSeconds of texture making each; the window meanwhile goes on showing
// the last frame of the scene before (the loading screen's full bar), and the world waits: its
// time does not move, so the scene plays exactly as it would have.
class ScenePreparation {
public:
    ScenePreparation(engine::World& world, engine::Graphics& graphics, double sliceSeconds = 0.008);
    ~ScenePreparation();
    ScenePreparation(const ScenePreparation&) = delete;
    ScenePreparation& operator=(const ScenePreparation&) = delete;

    // The world's render step: a new scene's first frame is prepared, other frames drawn as usual.
    void Render();
    // True while a scene's first frame still waits for textures.
    bool pending() const { return owed_; }
    // One more slice of the owed frame, presented once its textures are all there; each slice
    // adds a line to the frame log.
    void Continue();

private:
    bool Slice();  // true once the frame is drawn whole and presented

    engine::World& world_;
    engine::Graphics& graphics_;
    double sliceSeconds_;
    int listener_ = 0;
    bool newScene_ = false;
    bool owed_ = false;
    bool drawNext_ = false;  // the textures are all made: the next slice draws
};

}  // namespace frontend
