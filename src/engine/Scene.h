#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "GameObject.h"

namespace engine {

// A set of root objects. The active scene is replaced on a scene load; the persistent scene holds the
// objects that survive loads.
class Scene {
  public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    const std::string& name() const { return name_; }

    GameObject& CreateRoot(std::string name);
    // Takes ownership of a detached object tree (built from a template) and brings it to life.
    GameObject& AdoptRoot(std::unique_ptr<GameObject> object);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // First root or descendant with that name (active only).
    GameObject* FindActive(std::string_view name) const;
    // Slash path from a root ("Canvas/Main/PlayBtn").
    GameObject* FindPath(std::string_view path) const;

    // Appends the components of the active objects, depth first, in hierarchy order; the subtree of an
    // inactive object is skipped whole (none of its components would run).
    void CollectActiveComponents(std::vector<Component*>& out) const;
    // Removes the objects marked for destruction (end of frame).
    void CollectDestroyed();

  private:
    friend class GameObject;
    friend class SceneManager;
    static void RunDestroyHooks(GameObject& o, bool wasActive);
    static void CollectIn(std::vector<std::unique_ptr<GameObject>>& list, bool parentActive);
    std::unique_ptr<GameObject> Detach(GameObject* root);
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

// A background scene load: the scene is built at once but becomes active only when
// `allowSceneActivation` is set and the load is done.
struct AsyncLoad {
    std::string sceneName;
    bool allowSceneActivation = false;
    float progress = 0.0f;  // 0..1; 0.9 while held back, as usual for held-back loads
    bool isDone = false;
};

// Builds a scene's objects; registered per scene name (usually from assets/scenes/<name>.json).
using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
  public:
    SceneManager();
    ~SceneManager();

    void Register(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const;

    // Replaces the active scene at the end of the current frame.
    void LoadScene(const std::string& name);
    // Starts a background load in place of any earlier one. The handle reads as none once a later load
    // (in the background or not) has replaced this one.
    Handle<AsyncLoad> LoadSceneAsync(const std::string& name);

    Scene& active() { return *active_; }
    const std::string& activeName() const { return active_->name(); }
    Scene& persistent() { return *persistent_; }
    // Moves a root object of the active scene into the persistent scene.
    void DontDestroyOnLoad(GameObject& root);

    // The first active object of that name in the active scene, then in the persistent scene.
    GameObject* Find(std::string_view name) const;

    // Destroys both scenes (running their end hooks) and leaves empty ones.
    void Clear();

    // End of frame: collects destroyed objects, then performs a pending load.
    void EndFrame();
    bool loadPending() const { return !pendingLoad_.empty(); }

  private:
    // By value: the name may belong to the background load that the old scene's end replaces.
    void Activate(std::string name);
    // The background load with the token its handles watch; both go together.
    struct Background {
        AsyncLoad load;
        AliveToken alive = std::make_shared<bool>(true);
    };
    std::map<std::string, SceneBuilder> builders_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::uint64_t collectedAt_ = ~std::uint64_t{0};  // GameObject::treeChanges_ at the last collection
    std::string pendingLoad_;
    std::unique_ptr<Background> async_;
    int asyncFrames_ = 0;
};

}  // namespace engine
