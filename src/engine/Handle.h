#pragma once

#include <memory>

namespace engine {

// Liveness token shared by an object and every handle to it; cleared when the object is destroyed.
using AliveToken = std::shared_ptr<bool>;

// A non-owning reference to an engine object or component. It reads as none once the object it
// belongs to has been destroyed (or has been marked for destruction), so pop-ups and panels can be
// kept by reference without dangling.
template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* ptr, const AliveToken& token) : ptr_(ptr), token_(token) {}

    T* get() const { return ptr_ && alive() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }

  private:
    bool alive() const {
        auto t = token_.lock();
        return t && *t;
    }
    T* ptr_ = nullptr;
    std::weak_ptr<bool> token_;
};

}  // namespace engine
