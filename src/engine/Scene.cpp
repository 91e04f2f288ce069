/*
 * Holds game objects in scenes, each a list of owned root trees, and swaps the active scene at the
 * end of a frame. An object comes in through AdoptRoot, which sets its scene before its awake and
 * enable hooks run; it goes when it is marked destroyed and a later collection runs its end hooks
 * and frees it. LoadScene and LoadSceneAsync only note what to load. EndFrame has to be called
 * once a frame: it collects in both scenes and then performs one activation at most.
 */
#include "Scene.h"

#include <spdlog/spdlog.h>
#include <algorithm>

namespace engine {

// OnDisable and OnDestroy for a subtree that is about to be freed, children first.
void Scene::RunDestroyHooks(GameObject& o, bool wasActive) {
    // The parent's state is passed down, so an active child below an inactive parent gets its end
    // hooks with `false`.
    bool active = wasActive && o.activeSelf();
    for (auto& ch : o.children()) RunDestroyHooks(*ch, active);
    for (auto& c : o.components()) c->RunEndHooks(active);
}

Scene::~Scene() {
    for (auto& r : roots_) {
        r->MarkDestroyed();
        RunDestroyHooks(*r, r->activeSelf());
    }
    // Freed only after the hooks of all roots have run, so a hook can still reach objects under an
    // earlier root.
    roots_.clear();
}

GameObject& Scene::CreateRoot(std::string name) {
    auto o = std::make_unique<GameObject>(std::move(name));
    return AdoptRoot(std::move(o));
}

GameObject& Scene::AdoptRoot(std::unique_ptr<GameObject> object) {
    GameObject& ref = *object;
    object->parent_ = nullptr;
    roots_.push_back(std::move(object));
    ref.SetSceneRecursive(this);
    ref.RunAwakeAndEnable();
    return ref;
}

std::unique_ptr<GameObject> Scene::Detach(GameObject* root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [root](auto& p) { return p.get() == root; });
    if (it == roots_.end()) return nullptr;
    auto owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

GameObject* Scene::FindActive(std::string_view name) const {
    for (auto& r : roots_) {
        if (!r->activeSelf() || r->destroyed()) continue;
        if (r->name() == name) return r.get();
        if (auto* f = r->FindActiveDeep(name)) return f;
    }
    return nullptr;
}

GameObject* Scene::FindPath(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : roots_) {
        // An inactive root matches here, unlike in FindActive. When the rest of the path is not
        // below the first root of that name, the next one of the same name is tried.
        if (r->destroyed() || r->name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        if (auto* f = r->Find(path.substr(slash + 1))) return f;
    }
    return nullptr;
}

namespace {
// Depth first by recursion: scene trees are shallow, and the frame loop's passes need no stack buffer.
void CollectActive(const GameObject& o, std::vector<Component*>& out) {
    if (!o.activeSelf()) return;
    for (auto& c : o.components()) out.push_back(c.get());
    for (auto& ch : o.children()) CollectActive(*ch, out);
}
}  // namespace

void Scene::CollectActiveComponents(std::vector<Component*>& out) const {
    for (auto& root : roots_) CollectActive(*root, out);
}

void Scene::CollectIn(std::vector<std::unique_ptr<GameObject>>& list, bool parentActive) {
    // End hooks may create objects in this list: walk it by index.
    for (size_t i = 0; i < list.size(); ++i) {
        // The raw pointer stays good when a hook grows the list; a reference to the unique_ptr
        // would not.
        GameObject* o = list[i].get();
        if (o->destroyed() && !o->endHooksRun_) {
            // Set before the hooks run, so nothing that collects in the meantime runs them twice.
            o->endHooksRun_ = true;
            RunDestroyHooks(*o, parentActive && o->activeSelf());
        }
    }
    std::erase_if(list, [](auto& o) { return o->destroyed(); });
}

void GameObject::CollectDestroyedChildren() {
    Scene::CollectIn(children_, activeInHierarchy());
    for (auto& ch : children_) ch->CollectDestroyedChildren();
}

void Scene::CollectDestroyed() {
    CollectIn(roots_, true);
    for (auto& r : roots_) r->CollectDestroyedChildren();
}

// ---- SceneManager

SceneManager::SceneManager()
    : active_(std::make_unique<Scene>("")), persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {}

SceneManager::~SceneManager() {
    Clear();
}

void SceneManager::Clear() {
    active_.reset();
    persistent_.reset();
    active_ = std::make_unique<Scene>("");
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
    // Cleared after the scenes are gone, which also drops loads that their end hooks asked for.
    async_.reset();
    pendingLoad_.clear();
}

void SceneManager::Register(const std::string& name, SceneBuilder builder) {
    builders_[name] = std::move(builder);
}

bool SceneManager::HasScene(const std::string& name) const {
    return builders_.count(name) > 0;
}

void SceneManager::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        spdlog::error("scene \"{}\" is not known; staying in \"{}\"", name, activeName());
        return;
    }
    pendingLoad_ = name;
}

Handle<AsyncLoad> SceneManager::LoadSceneAsync(const std::string& name) {
    async_ = std::make_unique<Background>();
    async_->load.sceneName = name;
    asyncFrames_ = 0;
    // An unknown name still gets a handle; EndFrame passes over the load while no builder has that
    // name.
    if (!HasScene(name))
        spdlog::error("scene \"{}\" is not known; the background load never completes", name);
    return Handle<AsyncLoad>(&async_->load, async_->alive);
}

void SceneManager::DontDestroyOnLoad(GameObject& root) {
    if (root.parent() || root.scene() != active_.get()) {
        if (root.scene() == persistent_.get()) return;
        spdlog::warn("only a root object of the active scene can survive scene loads: {}", root.Path());
        return;
    }
    auto owned = active_->Detach(&root);
    if (!owned) return;
    // Not through AdoptRoot, which would run the awake and enable step on an object already in a
    // scene.
    persistent_->roots_.push_back(std::move(owned));
    root.SetSceneRecursive(persistent_.get());
}

GameObject* SceneManager::Find(std::string_view name) const {
    if (auto* o = active_->FindActive(name)) return o;
    return persistent_->FindActive(name);
}

void SceneManager::Activate(std::string name) {
    // The old scene goes first, so its objects' OnDestroy runs before the new scene's Awake.
    active_.reset();
    active_ = std::make_unique<Scene>(name);
    auto it = builders_.find(name);
    if (it != builders_.end()) it->second(*active_);
}

void SceneManager::EndFrame() {
    // Most frames destroy nothing, and the walk visits every object. Changes made by the end hooks it
    // runs count for the next frame's walk.
    if (GameObject::treeChanges_ != collectedAt_) {
        collectedAt_ = GameObject::treeChanges_;
        active_->CollectDestroyed();
        persistent_->CollectDestroyed();
    }
    if (async_ && !async_->load.isDone && HasScene(async_->load.sceneName)) {
        AsyncLoad& load = async_->load;
        // Loading takes a few frames; a held-back load waits at 0.9 as usual.
        ++asyncFrames_;
        // 0.3, 0.6, then 0.9 at the third EndFrame, where an allowed load activates.
        load.progress = std::min(0.9f, 0.3f * static_cast<float>(asyncFrames_));
        if (load.allowSceneActivation && load.progress >= 0.9f && pendingLoad_.empty()) {
            load.progress = 1.0f;
            // Settled before Activate: its hooks may start another background load, which frees
            // `load`.
            load.isDone = true;
            Activate(load.sceneName);
            return;
        }
    }
    if (!pendingLoad_.empty()) {
        std::string name = std::move(pendingLoad_);
        // Emptied before Activate, so a LoadScene called by an end hook or the builder is kept for
        // the next frame.
        pendingLoad_.clear();
        if (async_ && !async_->load.isDone) async_.reset();
        Activate(std::move(name));
    }
}

}  // namespace engine
