#pragma once

#include <algorithm>
#include <vector>

#include "App.h"
#include "GameObject.h"

namespace engine {

// Every live component of type T, in creation order, for the types looked up as "the first active one of
// the active scene" every frame (the main camera, the joystick): finding it walks this short list instead
// of the whole scene. T adds itself in its constructor and removes itself in its destructor.
template <class T>
class ComponentList {
  public:
    static void Add(T* c) { List().push_back(c); }
    static void Remove(T* c) { std::erase(List(), c); }
    // The first active and enabled T whose object belongs to the active scene; null when there is none.
    static T* FirstActive() {
        if (!App::Exists()) return nullptr;
        const Scene* active = &App::Get().scenes().active();
        for (T* c : List())
            if (c->isActiveAndEnabled() && c->gameObject().scene() == active) return c;
        return nullptr;
    }

  private:
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }
};

}  // namespace engine
