/*
 * Keeps a tree of nodes in which parents own their children, and runs component hooks when a
 * node's effective activity changes. Code that alters activity or parentage reads
 * activeInHierarchy first, makes the change, then calls PropagateActive, which compares both
 * states and wakes or disables the subtree. Destroy only clears the alive tokens; the objects stay
 * in memory, so the wake-up code can still test destroyed() after a hook has run.
 */
#include "GameObject.h"

#include <spdlog/spdlog.h>
#include <algorithm>

#include "Scene.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), alive_(std::make_shared<bool>(true)) {}

// The token is cleared first, so handles to this object already read as none while the destructors
// of its children and components run.
GameObject::~GameObject() {
    *alive_ = false;
    // Children first, then own components, each in reverse order of creation.
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (active_ == active) return;
    // Must be read before active_ changes, because PropagateActive compares it with the new state.
    bool was = activeInHierarchy();
    active_ = active;
    PropagateActive(was);
}

// Runs OnEnable/OnDisable (and a first Awake) on this subtree after an activity change.
void GameObject::PropagateActive(bool wasActive) {
    if (!scene_ || destroyed()) return;
    bool now = activeInHierarchy();
    // Switching a node under an inactive parent changes nothing in effect, so no hooks run.
    if (now == wasActive) return;
    if (now) {
        RunAwakeAndEnable();
    } else {
        std::vector<GameObject*> stack{this};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            // A subtree that is switched off itself was not active before, so it gets no second
            // OnDisable. The starting node is exempt because its own flag may be what has just
            // changed.
            if (!o->active_ && o != this) continue;
            for (auto& c : o->components_)
                if (c->awoken_ && c->enabled_) c->OnDisable();
            for (auto& ch : o->children_) stack.push_back(ch.get());
        }
    }
}

void GameObject::RunAwakeAndEnable() {
    if (!scene_ || !activeInHierarchy() || destroyed()) return;
    // Components may create or destroy objects from Awake; walk a snapshot of this level.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->awoken_) {
            // Set before the call so that a nested activation from inside Awake cannot run it
            // twice.
            c->awoken_ = true;
            c->Awake();
            if (destroyed()) return;
        }
        // Awake may have disabled the component or deactivated the object, so both are checked
        // again.
        if (c->enabled_ && activeInHierarchy()) c->OnEnable();
        if (destroyed()) return;
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        GameObject* ch = children_[i].get();
        if (ch->active_) ch->RunAwakeAndEnable();
    }
}

// The component learns its object only here, after construction, so its constructor cannot use
// gameObject(). On an inactive object or outside a scene, Awake waits for RunAwakeAndEnable.
void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    if (scene_ && activeInHierarchy() && !destroyed()) {
        c->awoken_ = true;
        c->Awake();
        if (c->enabled_ && !destroyed()) c->OnEnable();
    }
}

void GameObject::SetSceneRecursive(Scene* scene) {
    ++treeChanges_;  // it may come destroyed already
    scene_ = scene;
    for (auto& ch : children_) ch->SetSceneRecursive(scene);
}

Vec2 GameObject::position() const {
    Vec2 p = localPosition;
    for (const GameObject* o = parent_; o; o = o->parent_) p += o->localPosition;
    return p;
}

void GameObject::SetPosition(Vec2 worldPosition) {
    Vec2 base;
    for (const GameObject* o = parent_; o; o = o->parent_) base += o->localPosition;
    // The inverse of position(): with parents at (10, 0) and (5, 2), a world position of (20, 5)
    // stores (5, 3).
    localPosition = worldPosition - base;
}

float GameObject::rotation() const {
    float r = 0.0f;
    for (const GameObject* o = this; o; o = o->parent_) r += o->localRotation;
    return r;
}

GameObject* GameObject::GetChild(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

int GameObject::siblingIndex() const {
    if (!parent_) return 0;
    auto& sibs = parent_->children_;
    for (size_t i = 0; i < sibs.size(); ++i)
        if (sibs[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sibs = parent_->children_;
    int from = siblingIndex();
    index = std::clamp(index, 0, static_cast<int>(sibs.size()) - 1);
    // Taking the element out first makes index its final place: in A B C D, moving B to 2 leaves A
    // C D, then gives A C B D.
    auto owned = std::move(sibs[from]);
    sibs.erase(sibs.begin() + from);
    sibs.insert(sibs.begin() + index, std::move(owned));
}

void GameObject::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}
void GameObject::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

GameObject& GameObject::CreateChild(std::string name) {
    auto child = std::make_unique<GameObject>(std::move(name));
    GameObject& ref = *child;
    child->parent_ = this;
    children_.push_back(std::move(child));
    // No wake-up is needed, as the new object has no components yet; AttachComponent wakes those
    // added later.
    ref.SetSceneRecursive(scene_);
    return ref;
}

GameObject& GameObject::AddChild(std::unique_ptr<GameObject> child) {
    GameObject& ref = *child;
    child->parent_ = this;
    children_.push_back(std::move(child));
    ref.SetSceneRecursive(scene_);
    // The scene has to be set on the whole subtree first, since RunAwakeAndEnable does nothing
    // without one.
    if (scene_ && ref.activeInHierarchy()) ref.RunAwakeAndEnable();
    return ref;
}

bool GameObject::SetParent(GameObject* newParent) {
    if (newParent == parent_) return true;
    // Checked before anything is detached, so a refusal leaves the tree as it was.
    for (const GameObject* o = newParent; o; o = o->parent_)
        if (o == this) {
            spdlog::error("{} cannot be moved under {}: it would become its own ancestor", Path(),
                          newParent->Path());
            return false;
        }
    std::unique_ptr<GameObject> self;
    if (parent_) {
        auto& sibs = parent_->children_;
        auto it = std::find_if(sibs.begin(), sibs.end(), [this](auto& p) { return p.get() == this; });
        // Ownership moves out before the erase; erasing a filled slot would delete this object.
        self = std::move(*it);
        sibs.erase(it);
    } else if (scene_) {
        self = scene_->Detach(this);
    }
    // With neither parent nor scene, the object is owned elsewhere and cannot be moved from here.
    if (!self) return false;
    // parent_ still points to the old parent here, so this is the activity before the move.
    bool was = activeInHierarchy();
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(std::move(self));
        SetSceneRecursive(newParent->scene_);
    } else if (scene_) {
        parent_ = nullptr;
        scene_->roots_.push_back(std::move(self));
    }
    // Runs last, once parent and scene are final; a move between two active parents triggers no
    // hooks.
    PropagateActive(was);
    return true;
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    // "Panel/CloseBtn" takes "Panel", then "CloseBtn". Empty parts are skipped, and an empty path
    // returns this object. The first live match on a level is final: a later sibling of the same
    // name is not tried.
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (auto& ch : cur->children_)
            if (ch->name_ == part && !ch->destroyed()) {
                next = ch.get();
                break;
            }
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

GameObject* GameObject::FindDeep(std::string_view name) const {
    for (auto& ch : children_) {
        if (ch->destroyed()) continue;
        if (ch->name_ == name) return ch.get();
        if (auto* f = ch->FindDeep(name)) return f;
    }
    return nullptr;
}

GameObject* GameObject::FindActiveDeep(std::string_view name) const {
    for (auto& ch : children_) {
        // Skips the whole inactive branch, so an active node below an inactive one is not found.
        // The activity of the starting object is not checked.
        if (!ch->active_ || ch->destroyed()) continue;
        if (ch->name_ == name) return ch.get();
        if (auto* f = ch->FindActiveDeep(name)) return f;
    }
    return nullptr;
}

std::string GameObject::Path() const {
    std::string p = name_;
    for (const GameObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

void GameObject::MarkDestroyed() {
    ++treeChanges_;
    *alive_ = false;
    // Every object has its own token, so the descendants must be marked one by one for their
    // handles to read as none.
    for (auto& ch : children_) ch->MarkDestroyed();
}

void GameObject::Destroy(GameObject* object) {
    if (!object || object->destroyed()) return;
    object->MarkDestroyed();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is kept even when no hook can run now; RunAwakeAndEnable reads it when the object
    // becomes active.
    if (!gameObject_ || !gameObject_->scene_ || !gameObject_->activeInHierarchy()) return;
    if (enabled) {
        if (!awoken_) {
            awoken_ = true;
            Awake();
        }
        OnEnable();
    } else if (awoken_) {
        OnDisable();
    }
}

void Component::RunEndHooks(bool wasActive) {
    StopAllRoutines();
    if (!awoken_) return;
    // Cleared before the hooks, so a second call runs neither again. A component that never woke
    // gets no OnDisable or OnDestroy.
    awoken_ = false;
    if (wasActive && enabled_) OnDisable();
    OnDestroy();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && !gameObject_->destroyed() && gameObject_->activeInHierarchy();
}

}  // namespace engine
