#include "PhysicsWorld.h"

#include <spdlog/spdlog.h>
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "../GameObject.h"
#include "Collider2D.h"
#include "PhysicsBody.h"
#include "Rigidbody2D.h"

namespace engine {

namespace {

enum class ContactKind { TriggerEnter, TriggerExit, CollisionEnter };

struct ContactEvent {
    ContactKind kind;
    Handle<GameObject> a, b;
};

GameObject* ObjectOf(b2Fixture* f) {
    auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
    return c ? &c->gameObject() : nullptr;
}

// Collects the contacts of a step; Box2D calls it with the world locked, so it only records.
class ContactRecorder : public b2ContactListener {
  public:
    std::vector<ContactEvent> events;
    bool recording = false;

    void BeginContact(b2Contact* contact) override { Record(contact, true); }
    void EndContact(b2Contact* contact) override { Record(contact, false); }

  private:
    void Record(b2Contact* contact, bool begin) {
        // Bodies and shapes removed between steps end their contacts too; those are not reported.
        if (!recording) return;
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        GameObject* a = ObjectOf(fa);
        GameObject* b = ObjectOf(fb);
        if (!a || !b) return;
        bool trigger = fa->IsSensor() || fb->IsSensor();
        if (!trigger && !begin) return;
        ContactKind kind = trigger ? (begin ? ContactKind::TriggerEnter : ContactKind::TriggerExit)
                                   : ContactKind::CollisionEnter;
        events.push_back({kind, a->handle(), b->handle()});
    }
};

// Calls the hook of every live component of `target` with `other`; stops as soon as either object is
// destroyed by a hook.
void Deliver(ContactKind kind, const Handle<GameObject>& target, const Handle<GameObject>& other) {
    if (!target || !other) return;
    // Hooks may add components: walk by index over the ones present now.
    size_t n = target->components().size();
    for (size_t i = 0; i < n && target && other; ++i) {
        Component* c = target->components()[i].get();
        if (!c->isActiveAndEnabled()) continue;
        switch (kind) {
            case ContactKind::TriggerEnter:
                c->OnTriggerEnter(*other);
                break;
            case ContactKind::TriggerExit:
                c->OnTriggerExit(*other);
                break;
            case ContactKind::CollisionEnter:
                c->OnCollisionEnter(*other);
                break;
        }
    }
}

}  // namespace

struct PhysicsWorld::Impl {
    b2World world{b2Vec2(0.0f, 0.0f)};
    ContactRecorder recorder;
    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    std::unordered_map<const GameObject*, PhysicsBody*> staticBodies;  // bodies of lone colliders
    std::vector<ContactEvent> delivering;                              // reused between steps
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    impl_->world.SetContactListener(&impl_->recorder);
    impl_->world.SetAllowSleeping(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Components may outlive the world (a replaced world): cut their links before Box2D frees the bodies.
    for (auto& b : impl_->bodies) b->Orphan();
    impl_->world.SetContactListener(nullptr);
}

PhysicsWorld* PhysicsWorld::Current() {
    if (!App::Exists()) return nullptr;
    App& app = App::Get();
    if (!app.physics()) return &Install(app);
    auto* world = dynamic_cast<PhysicsWorld*>(app.physics());
    if (!world) spdlog::error("physics: the app steps another physics system; bodies are not simulated");
    return world;
}

PhysicsWorld& PhysicsWorld::Install(App& app) {
    auto world = std::make_unique<PhysicsWorld>();
    PhysicsWorld& ref = *world;
    app.SetPhysics(std::move(world));
    return ref;
}

size_t PhysicsWorld::bodyCount() const {
    return impl_->bodies.size();
}

void PhysicsWorld::Step(float dt) {
    Impl& w = *impl_;
    for (auto& b : w.bodies) {
        if (b->object().destroyed()) {
            // Destroyed objects stay until the end of the frame; they take no part in later steps.
            if (b->b2()->IsEnabled()) b->b2()->SetEnabled(false);
            continue;
        }
        b->FollowObject();
        b->KeepGoodState();
    }
    w.recorder.recording = true;
    w.world.Step(dt, 8, 3);
    w.recorder.recording = false;
    for (auto& b : w.bodies) {
        // A NaN spreads through contacts to every body it meets: put each one it reached back.
        if (b->RestoreIfNotFinite()) ReportNonFinite(b->object(), "position or velocity after a step");
        b->WriteBack();
    }

    // Hooks may move bodies or make new ones; the next step's contacts go to a fresh list.
    w.delivering.swap(w.recorder.events);
    w.recorder.events.clear();
    for (const ContactEvent& e : w.delivering) {
        Deliver(e.kind, e.a, e.b);
        Deliver(e.kind, e.b, e.a);
    }
    w.delivering.clear();
}

PhysicsBody& PhysicsWorld::CreateBody(GameObject& object, Rigidbody2D* owner) {
    b2BodyDef def;
    BodyType type = owner ? owner->bodyType : BodyType::Static;
    def.type = ToB2(type);
    def.position = ToB2(object.position());
    def.fixedRotation = true;
    def.allowSleep = false;
    if (owner) {
        def.linearDamping = DampingOf(owner->linearDrag);
        def.bullet = owner->continuous;
    }
    b2Body* b = impl_->world.CreateBody(&def);
    auto body = std::make_unique<PhysicsBody>(*this, b, object, owner);
    b->GetUserData().pointer = reinterpret_cast<uintptr_t>(body.get());
    PhysicsBody& ref = *body;
    impl_->bodies.push_back(std::move(body));
    if (!owner) impl_->staticBodies[&object] = &ref;
    ref.ApplyMass();
    return ref;
}

void PhysicsWorld::DestroyBody(PhysicsBody& body) {
    Impl& w = *impl_;
    if (auto it = w.staticBodies.find(&body.object()); it != w.staticBodies.end() && it->second == &body)
        w.staticBodies.erase(it);
    body.Orphan();
    w.world.DestroyBody(body.b2());
    std::erase_if(w.bodies, [&body](auto& b) { return b.get() == &body; });
}

PhysicsBody* PhysicsWorld::BodyForCollider(GameObject& object) {
    for (GameObject* o = &object; o; o = o->parent())
        if (auto* rb = o->GetComponent<Rigidbody2D>()) return rb->EnsureBody();
    auto it = impl_->staticBodies.find(&object);
    if (it != impl_->staticBodies.end()) return it->second;
    return &CreateBody(object, nullptr);
}

}  // namespace engine
