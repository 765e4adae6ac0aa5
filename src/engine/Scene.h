#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: a name and the root objects that belong to it.
class Scene {
public:
    Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class World;
    std::string name_;
    int handle_;
    bool loaded_ = true;
};

// A background scene load. The new scene replaces the current one once activation is allowed.
struct AsyncOperation {
    bool allowSceneActivation = true;
    float progress = 0;   // 0.9 while held back, 1 once done
    bool isDone = false;
    std::string sceneName;
};

// Loads scenes by name from builders registered in code.
class SceneManager {
public:
    using Builder = std::function<void()>;
    using ActiveSceneChanged = std::function<void(Scene* previous, Scene* next)>;

    // Registers a builder on the current world; it creates the scene's objects when the scene loads.
    static void RegisterScene(const std::string& name, Builder builder);
    // Replaces the current scene at the end of this frame.
    static void LoadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static Scene* GetActiveScene();
    static int AddActiveSceneChangedListener(ActiveSceneChanged listener);
    static void RemoveActiveSceneChangedListener(int id);
};

}  // namespace engine
