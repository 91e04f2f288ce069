/*
 * Builds game objects from JSON descriptions and checks that the physics components take the
 * described values, or that the build is refused with an error naming the bad key. The good case
 * also adopts the object and steps the world, which shows that the values reach the simulation and
 * not just the fields.
 */
#include <nlohmann/json.hpp>

#include "PhysicsFixture.h"
#include "engine/Template.h"
#include "engine/physics/PhysicsComponents.h"

using nlohmann::json;

class PhysicsTemplateTest : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // Runs before each test, so it has to bear being called again in the same process.
        engine::RegisterPhysicsComponents();
    }
};

TEST_F(PhysicsTemplateTest, BuildsBodiesAndCollidersFromTheirDescriptions) {
    // One collider stands before the rigidbody and one after it, so both orders are covered by the
    // single-body check below.
    json d = json::parse(R"({"name": "top", "position": [1, 2], "components": [
        {"type": "circleCollider", "radius": 0.2, "bounce": 0.6, "friction": 0.1, "category": 2},
        {"type": "rigidbody", "mass": 0.5, "drag": 1.5, "continuous": true},
        {"type": "boxCollider", "size": [2, 1], "offset": [0, 3], "isTrigger": true}]})");
    std::string error;
    auto o = engine::templates::Build(d, error);
    ASSERT_TRUE(o) << error;
    auto& ball = scene().AdoptRoot(std::move(o));
    auto* rb = ball.GetComponent<engine::Rigidbody2D>();
    ASSERT_TRUE(rb);
    EXPECT_EQ(rb->mass, 0.5f);
    EXPECT_EQ(rb->linearDrag, 1.5f);
    EXPECT_TRUE(rb->continuous);
    auto* circle = ball.GetComponent<engine::CircleCollider2D>();
    EXPECT_EQ(circle->radius, 0.2f);
    EXPECT_EQ(circle->material.bounce, 0.6f);
    EXPECT_EQ(circle->category, 2);
    auto* box = ball.GetComponent<engine::BoxCollider2D>();
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->offset, engine::Vec2(0.0f, 3.0f));
    // One body for the object, whatever the order of its components.
    EXPECT_EQ(world->bodyCount(), 1u);
    rb->AddForce({50.0f, 0.0f});
    Steps(1);
    // 50 / 0.5 is an acceleration of 100, which adds 2 in a 0.02 s step; the drag divides that by
    // 1.03, leaving about 1.942.
    EXPECT_NEAR(rb->velocity().x, 50.0f / 0.5f * 0.02f / (1.0f + 1.5f * 0.02f), 1e-4f);
}

TEST_F(PhysicsTemplateTest, RefusesBadPropertiesWithTheKeyNamed) {
    struct Case {
        const char* component;
        const char* key;
    };
    // Each entry has one bad property: an unknown word, a wrong JSON type, a value out of range or
    // a list of the wrong length. The mask 70000 is above 65535, the largest 16-bit value.
    const Case cases[] = {
        {R"({"type": "rigidbody", "bodyType": "floating"})", "bodyType"},
        {R"({"type": "rigidbody", "bodyType": 3})", "bodyType"},
        {R"({"type": "rigidbody", "mass": 0})", "mass"},
        {R"({"type": "rigidbody", "mass": "heavy"})", "mass"},
        {R"({"type": "rigidbody", "drag": -1})", "drag"},
        {R"({"type": "circleCollider", "radius": -0.5})", "radius"},
        {R"({"type": "circleCollider", "isTrigger": 1})", "isTrigger"},
        {R"({"type": "circleCollider", "bounce": 2})", "bounce"},
        {R"({"type": "circleCollider", "mask": 70000})", "mask"},
        {R"({"type": "circleCollider", "offset": [1]})", "offset"},
        {R"({"type": "boxCollider", "size": [0, 1]})", "size"},
        {R"({"type": "boxCollider", "angle": "flat"})", "angle"},
    };
    for (const Case& c : cases) {
        // The explicit array keeps the single component a one-element list.
        json d = {{"name", "X"}, {"components", json::array({json::parse(c.component)})}};
        // New for each case, so a key named by an earlier error cannot satisfy a later check.
        std::string error;
        EXPECT_FALSE(engine::templates::Build(d, error)) << c.component;
        EXPECT_NE(error.find(c.key), std::string::npos) << c.component << " gave: " << error;
    }
}
