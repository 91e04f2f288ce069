#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Component.h"
#include "Handle.h"
#include "Math.h"

namespace engine {

class Scene;

// Layout of a user-interface element on the canvas (y points up, units of the 1920x1080 reference).
struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100.0f, 100.0f};
};

// A named node of a scene: children, components, a transform. UI elements use `rect`; world objects
// use `localPosition` (world units). Rotation (degrees, counter-clockwise) and scale apply to both.
class GameObject {
  public:
    explicit GameObject(std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    // Marked for destruction: it still exists until the end of the frame, but handles read as none.
    bool destroyed() const { return !*alive_; }

    RectTransform rect;
    Vec2 localPosition;
    float localRotation = 0.0f;
    Vec2 localScale{1.0f, 1.0f};

    // World position (world objects): the parent chain's positions added (rotation and scale of
    // world parents are not used by the game, except rotation for drawing).
    Vec2 position() const;
    void SetPosition(Vec2 worldPosition);
    float rotation() const;

    GameObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    GameObject* GetChild(size_t index) const;
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

    // A new child at the end of the child list.
    GameObject& CreateChild(std::string name);
    // Takes a detached tree (built from a template) as the last child; it comes to life if this
    // object is in a scene.
    GameObject& AddChild(std::unique_ptr<GameObject> child);
    // Moves this object (with its subtree) under `newParent` (nullptr: scene root), at the end. Refuses
    // (false, with a log line) the object itself or one of its descendants, which would make a cycle.
    bool SetParent(GameObject* newParent);

    // Finds a descendant by a slash-separated list of child names ("Panel/CloseBtn").
    GameObject* Find(std::string_view path) const;
    // The first descendant (depth first, this object excluded) with that name, active or not.
    GameObject* FindDeep(std::string_view name) const;
    // The first active descendant with that name.
    GameObject* FindActiveDeep(std::string_view name) const;
    // Slash path from the scene root, for diagnostics and the control interface.
    std::string Path() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        AttachComponent(std::move(owned));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children_) {
            if (!includeInactive && !child->activeSelf()) continue;
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Handle<GameObject> handle() { return Handle<GameObject>(this, alive_); }
    template <class T>
    Handle<T> HandleOf(T* component) {
        return Handle<T>(component, alive_);
    }
    const AliveToken& aliveToken() const { return alive_; }

    Scene* scene() const { return scene_; }

    // Destroys the object and its subtree at the end of the frame. Handles read as none at once.
    static void Destroy(GameObject* object);
    static void Destroy(GameObject& object) { Destroy(&object); }

  private:
    friend class Scene;
    friend class SceneManager;
    friend class Component;
    void AttachComponent(std::unique_ptr<Component> component);
    void SetSceneRecursive(Scene* scene);
    void PropagateActive(bool wasActive);
    void MarkDestroyed();
    void CollectDestroyedChildren();
    void RunAwakeAndEnable();

    // Bumped when an object is marked destroyed or moved into a scene: the end of the frame walks the
    // scenes for destroyed objects only when it has changed since the last walk.
    static inline std::uint64_t treeChanges_ = 0;

    std::string name_;
    bool active_ = true;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    AliveToken alive_;
    bool endHooksRun_ = false;
};

template <class T>
Handle<T> Component::HandleTo(T* self) const {
    return Handle<T>(self, gameObject_->aliveToken());
}

// A handle to `component` (none for nullptr), for elements a screen keeps across frames.
template <class T>
Handle<T> HandleOf(T* component) {
    return component ? component->HandleTo(component) : Handle<T>();
}

}  // namespace engine
