/*
 * Checks when component hooks run, when destroyed objects disappear, how objects are found and
 * which moves in the tree are refused. Awake and OnEnable run inside AddComponent or SetActive,
 * while Start and Update need a frame. Destroy only marks an object: handles and searches drop it
 * at once, but OnDestroy and removal wait for the end of the frame.
 */
#include "EngineFixture.h"

using namespace engine;

namespace {
// Counts its own hook calls. destroyedCounter points to a number outside the component, so it can
// still be read after the component is gone.
struct Probe : Component {
    int awake = 0, enable = 0, start = 0, update = 0, disable = 0, destroy = 0;
    int* destroyedCounter = nullptr;
    void Awake() override { ++awake; }
    void OnEnable() override { ++enable; }
    void Start() override { ++start; }
    void Update() override { ++update; }
    void OnDisable() override { ++disable; }
    void OnDestroy() override {
        ++destroy;
        if (destroyedCounter) ++*destroyedCounter;
    }
};
}  // namespace

TEST_F(EngineTest, LifecycleHooksRunInOrderAndInactiveObjectsWaitForAwake) {
    GameObject& o = canvas().CreateChild("Screen");
    auto& p = o.AddComponent<Probe>();
    EXPECT_EQ(p.awake, 1);
    EXPECT_EQ(p.enable, 1);
    EXPECT_EQ(p.start, 0);
    app->Frame(0.02f);
    EXPECT_EQ(p.start, 1);
    EXPECT_EQ(p.update, 1);
    o.SetActive(false);
    EXPECT_EQ(p.disable, 1);
    app->Frame(0.02f);
    EXPECT_EQ(p.update, 1);

    GameObject& hidden = canvas().CreateChild("Hidden");
    hidden.SetActive(false);
    // Added to an inactive object, the component gets no Awake until the first activation, which
    // then runs Awake and OnEnable together.
    auto& q = hidden.AddComponent<Probe>();
    EXPECT_EQ(q.awake, 0);
    hidden.SetActive(true);
    EXPECT_EQ(q.awake, 1);
    EXPECT_EQ(q.enable, 1);
}

TEST_F(EngineTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesReadAsNoneAtOnce) {
    GameObject& popup = canvas().CreateChild("Popup");
    GameObject& child = popup.CreateChild("CloseBtn");
    int destroyed = 0;
    auto& p = popup.AddComponent<Probe>();
    p.destroyedCounter = &destroyed;
    // Both probes share one counter: destroying the popup takes its child along, so it reaches 2,
    // and the repeated Destroy must not raise it further.
    child.AddComponent<Probe>().destroyedCounter = &destroyed;
    Handle<GameObject> h = popup.handle();
    Handle<Probe> hp = popup.HandleOf(&p);
    Handle<GameObject> hc = child.handle();

    GameObject::Destroy(popup);
    EXPECT_FALSE(h);
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);
    EXPECT_EQ(destroyed, 0);                     // still there until the frame ends
    EXPECT_EQ(canvas().Find("Popup"), nullptr);  // but no longer found
    GameObject::Destroy(popup);                  // a second destroy is harmless
    app->Frame(0.02f);
    // From here on p and popup refer to freed objects, so only the outside counter is read.
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(canvas().childCount(), 0u);
}

// The end of the frame skips its walk when no object was destroyed; one destroyed before it joined the
// scene must still go.
TEST_F(EngineTest, AnObjectDestroyedBeforeItJoinsTheSceneIsCollectedAtTheNextFrameEnd) {
    auto detached = std::make_unique<GameObject>("Template");
    GameObject* raw = detached.get();
    GameObject::Destroy(*raw);
    app->Frame(0.02f);  // nothing in the scene was destroyed
    Scene& scene = app->scenes().active();
    // The scene takes ownership of an object already marked as destroyed, and this frame's end has
    // to notice it although Destroy was called earlier.
    scene.AdoptRoot(std::move(detached));
    ASSERT_EQ(scene.roots().back().get(), raw);
    app->Frame(0.02f);
    // raw is only compared as an address here, never followed.
    for (auto& root : scene.roots()) EXPECT_NE(root.get(), raw);
}

TEST_F(EngineTest, FindByPathNameAndActiveName) {
    GameObject& main = canvas().CreateChild("Main");
    GameObject& btn = main.CreateChild("Buttons").CreateChild("PlayBtn");
    EXPECT_EQ(canvas().Find("Main/Buttons/PlayBtn"), &btn);
    EXPECT_EQ(canvas().FindDeep("PlayBtn"), &btn);
    EXPECT_EQ(app->scenes().Find("PlayBtn"), &btn);
    // PlayBtn itself stays active, but a search through the scenes skips objects under an inactive
    // parent. Its path does not change.
    main.SetActive(false);
    EXPECT_EQ(app->scenes().Find("PlayBtn"), nullptr);
    EXPECT_EQ(btn.Path(), "Canvas/Main/Buttons/PlayBtn");
}

TEST_F(EngineTest, SetParentRefusesTheObjectItselfOrOneOfItsDescendants) {
    // The empty path stands for the screen itself, the others for its child and grandchild. Each
    // of these moves would close a loop in the tree.
    for (const char* path : {"", "Panel", "Panel/Badge"}) {
        SCOPED_TRACE(std::string("new parent: Screen/") + path);
        GameObject& screen = canvas().CreateChild("Screen");
        GameObject& panel = screen.CreateChild("Panel");
        GameObject& badge = panel.CreateChild("Badge");
        GameObject& other = canvas().CreateChild("Other");
        GameObject* newParent = *path ? screen.Find(path) : &screen;

        // A refused move must leave everything as it was: parents, position among siblings, path
        // and active state.
        EXPECT_FALSE(screen.SetParent(newParent));
        EXPECT_EQ(screen.parent(), &canvas());
        EXPECT_EQ(screen.siblingIndex(), 0);
        EXPECT_EQ(panel.parent(), &screen);
        EXPECT_EQ(badge.parent(), &panel);
        EXPECT_EQ(screen.Path(), "Canvas/Screen");
        EXPECT_TRUE(screen.activeInHierarchy());

        EXPECT_TRUE(badge.SetParent(&other));  // a move elsewhere still works
        EXPECT_EQ(other.Find("Badge"), &badge);
        // Clears the canvas for the next round, where the new screen must again be the first child
        // with index 0.
        GameObject::Destroy(screen);
        GameObject::Destroy(other);
        app->Frame(0.02f);
    }
}
