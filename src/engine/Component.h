#pragma once

#include <string>

#include "Handle.h"
#include "Routine.h"

namespace engine {

class GameObject;

// A behaviour or a piece of data attached to a GameObject. The engine calls the hooks on the main
// thread: Awake when created, OnEnable each time it becomes active, Start before its first Update,
// Update every frame, FixedUpdate every physics step (before the step), the contact hooks after a
// physics step, OnDisable and OnDestroy at the end.
class Component {
  public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *gameObject_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Active in the hierarchy and enabled: receives Update and FixedUpdate.
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(GameObject& /*other*/) {}
    virtual void OnTriggerExit(GameObject& /*other*/) {}
    virtual void OnCollisionEnter(GameObject& /*other*/) {}

    // Runs a coroutine owned by this component: it stops when the component's object is destroyed.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    template <class T>
    Handle<T> HandleTo(T* self) const;

  protected:
    Component() = default;

  private:
    // OnDisable (if it was active) and OnDestroy, once, for a component that came to life.
    void RunEndHooks(bool wasActive);
    friend class GameObject;
    friend class Scene;
    friend class App;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
    bool awoken_ = false;
};

}  // namespace engine
