/*
 * Runs small scenes of balls and boxes through the physics world and checks what comes back to the
 * game objects: contact hooks, positions, speeds and body counts. A typical test gives a body a
 * velocity or force, advances fixed steps of 0.02 s, and reads the object's localPosition, the
 * Rigidbody2D's state or the per-object log of "enter:", "exit:" and "hit:" entries. Collider
 * settings changed after creation are followed by switching the collider off and on. The later
 * tests cover destroyed and inactive objects, a replaced world and non-finite numbers.
 */
#include <cmath>

#include <functional>
#include <limits>
#include <utility>

#include "PhysicsFixture.h"
#include "engine/physics/PhysicsBody.h"

using engine::BodyType;
using engine::Vec2;
using ::testing::ElementsAre;

TEST_F(PhysicsTest, TriggerEnterAndExitReachBothObjectsWithTheOtherName) {
    auto& ball = Ball("top", {-2.0f, 0.0f});
    auto& area = Box("LeftGoal", {0.0f, 0.0f}, {1.0f, 1.0f}, true);
    Rb(ball).SetVelocity({5.0f, 0.0f});
    // At 5 units/s a step covers 0.1, so 60 steps carry the ball from -2 to about 4, well past the
    // area's far edge at 0.5.
    Steps(60);  // through the area and out of it on the far side
    EXPECT_THAT(Log(ball), ElementsAre("enter:LeftGoal", "exit:LeftGoal"));
    EXPECT_THAT(Log(area), ElementsAre("enter:top", "exit:top"));
    EXPECT_GT(ball.localPosition.x, 1.0f) << "a trigger stops nothing";
}

TEST_F(PhysicsTest, CollisionEnterReachesBothObjectsOnceAndSolidsStop) {
    auto& ball = Ball("top", {-2.0f, 0.0f});
    auto& post = Box("PoleUp", {0.0f, 0.0f}, {0.4f, 0.4f}, false);
    Rb(ball).SetVelocity({5.0f, 0.0f});
    // Unhindered, 40 steps would take the ball from -2 to 2. The post's left side is at -0.2 and
    // the ball's radius is 0.25, so it should stop near -0.45; the check at -0.4 leaves a little
    // room.
    Steps(40);
    EXPECT_THAT(Log(ball), ElementsAre("hit:PoleUp"));
    EXPECT_THAT(Log(post), ElementsAre("hit:top"));
    EXPECT_LT(ball.localPosition.x, -0.4f) << "the ball stays outside the post";
}

TEST_F(PhysicsTest, ContactsAreDeliveredAfterTheStepWithPositionsWrittenBack) {
    // A hook sees the object where the step that produced the contact left its body.
    struct Probe : engine::Component {
        // The two start out different so that the equality check below fails if the hook is not
        // called at all.
        float objectX = 0.0f, bodyX = 1.0f;
        void OnTriggerEnter(engine::GameObject&) override {
            objectX = gameObject().localPosition.x;
            bodyX = gameObject().GetComponent<engine::Rigidbody2D>()->position().x;
        }
    };
    auto& ball = Ball("top", {-1.0f, 0.0f});
    auto& probe = ball.AddComponent<Probe>();
    Box("Area", {0.0f, 0.0f}, {1.0f, 1.0f}, true);
    Rb(ball).SetVelocity({5.0f, 0.0f});
    // The ball's centre has to pass -0.75 for the edges to meet, which takes about three of these
    // ten steps at 0.1 each.
    Steps(10);
    EXPECT_EQ(probe.objectX, probe.bodyX);
    EXPECT_GT(probe.objectX + 0.25f, -0.5f) << "the ball's edge overlaps the area's edge";
}

TEST_F(PhysicsTest, PositionAndVelocitySetBetweenStepsAndWrittenBack) {
    auto& ball = Ball("top", {0.0f, 0.0f});
    auto& rb = Rb(ball);
    rb.SetVelocity({2.0f, -1.0f});
    Steps(1);
    EXPECT_NEAR(ball.localPosition.x, 0.04f, 1e-5f);
    EXPECT_NEAR(ball.localPosition.y, -0.02f, 1e-5f);
    rb.SetPosition({3.0f, 4.0f});
    // The new position can be read back at once, before a step has run.
    EXPECT_EQ(rb.position(), Vec2(3.0f, 4.0f));
    Steps(1);
    // Setting the position keeps the velocity: 3 + 2 * 0.02 = 3.04.
    EXPECT_NEAR(ball.localPosition.x, 3.04f, 1e-5f);
    // Code that moves the object moves the body with it.
    ball.localPosition = {-5.0f, 1.0f};
    // Read before the next step, so the body's reported position must already follow the object.
    EXPECT_NEAR(rb.position().x, -5.0f, 1e-6f);
    Steps(1);
    EXPECT_NEAR(ball.localPosition.x, -4.96f, 1e-5f);
    EXPECT_NEAR(rb.velocity().x, 2.0f, 1e-5f);
}

TEST_F(PhysicsTest, ForceActsForOneStepAsFOverMTimesDt) {
    auto& ball = Ball("top", {0.0f, 0.0f}, 0.25f, 0.5f);
    Rb(ball).AddForce({100.0f, 0.0f});
    Steps(1);
    // Mass 0.5 gives 100 / 0.5 * 0.02 = 4 units/s. A force that stayed on through the three
    // further steps would bring this to 16.
    EXPECT_NEAR(Rb(ball).velocity().x, 100.0f / 0.5f * 0.02f, 1e-4f);
    Steps(3);
    EXPECT_NEAR(Rb(ball).velocity().x, 4.0f, 1e-4f) << "the force is gone after its step";
}

TEST_F(PhysicsTest, DragSlowsByOnePlusDragTimesDtEachStepAndBodiesNeverSleep) {
    auto& ball = Ball("top", {0.0f, 0.0f});
    Rb(ball).SetLinearDrag(1.5f);
    Rb(ball).SetVelocity({1.0f, 0.0f});
    Steps(100);
    // Drag 1.5 over 0.02 s divides the speed by 1 + 0.03 each step, so after 100 steps about 0.052
    // of the starting 1.0 is left.
    EXPECT_NEAR(Rb(ball).velocity().x, std::pow(1.0f / 1.03f, 100.0f), 1e-4f);
    // A slow body left alone for seconds keeps its speed (a sleeping body would drop it).
    Rb(ball).SetLinearDrag(0.0f);
    Rb(ball).SetVelocity({0.02f, 0.0f});
    // 200 steps are 4 s of simulated time with nothing touching the ball.
    Steps(200);
    EXPECT_NEAR(Rb(ball).velocity().x, 0.02f, 1e-6f);
}

TEST_F(PhysicsTest, KinematicBodyPushesButIsNotPushed) {
    auto& keeper = Ball("Bot", {0.0f, 0.0f}, 0.5f);
    Rb(keeper).SetBodyType(BodyType::Kinematic);
    auto& ball = Ball("top", {-2.0f, 0.0f});
    ball.GetComponent<engine::CircleCollider2D>()->material.bounce = 0.5f;  // read when the shape is made
    // Switching the collider off and on makes its shape again, which is when the new bounce is
    // picked up.
    ball.GetComponent<engine::CircleCollider2D>()->SetEnabled(false);
    ball.GetComponent<engine::CircleCollider2D>()->SetEnabled(true);
    Rb(ball).SetVelocity({6.0f, 0.0f});
    // The radii 0.5 and 0.25 meet when the ball's centre is at -0.75. At 0.12 a step that is about
    // 11 steps, leaving the rest for the rebound.
    Steps(30);
    EXPECT_EQ(keeper.localPosition, Vec2(0.0f, 0.0f));
    EXPECT_LT(Rb(ball).velocity().x, 0.0f) << "the ball bounced back";
    EXPECT_THAT(Log(keeper), ElementsAre("hit:top"));
}

TEST_F(PhysicsTest, CategoryAndMaskDecideWhoMeets) {
    auto& wall = Box("Wall", {0.0f, 0.0f}, {0.5f, 4.0f}, false);
    // The mask is changed while the collider is off, so the shape made on enabling it carries the
    // new value.
    wall.GetComponent<engine::BoxCollider2D>()->SetEnabled(false);
    auto* box = wall.GetComponent<engine::BoxCollider2D>();
    box->mask = 0x0002;  // meets only the ball's category
    box->SetEnabled(true);
    auto& disc = Ball("Disc", {-2.0f, 1.0f});
    auto& ball = Ball("top", {-2.0f, -1.0f});
    ball.GetComponent<engine::CircleCollider2D>()->SetEnabled(false);
    // Only this ball gets the category in the wall's mask; the disc keeps its default one. Both
    // start at the same x with the same speed and stay within the wall's height (y from -2 to 2),
    // so the filter alone decides who is stopped.
    ball.GetComponent<engine::CircleCollider2D>()->category = 0x0002;
    ball.GetComponent<engine::CircleCollider2D>()->SetEnabled(true);
    Rb(disc).SetVelocity({5.0f, 0.0f});
    Rb(ball).SetVelocity({5.0f, 0.0f});
    Steps(40);
    EXPECT_GT(disc.localPosition.x, 1.0f) << "the disc passes the wall";
    EXPECT_LT(ball.localPosition.x, -0.2f) << "the ball is stopped";
    EXPECT_THAT(Log(disc), ElementsAre());
}

TEST_F(PhysicsTest, BodiesGoWithTheirObjectsAndWithTheScene) {
    auto& a = Ball("A", {0.0f, 0.0f});
    Ball("B", {3.0f, 0.0f});
    Box("Wall", {0.0f, 5.0f}, {1.0f, 1.0f}, false);
    // The wall counts as a body as well as the two balls.
    EXPECT_EQ(world->bodyCount(), 3u);
    engine::GameObject::Destroy(a);
    Steps(1);
    EXPECT_EQ(world->bodyCount(), 2u);
    app->scenes().LoadScene("Other");
    Steps(1);
    EXPECT_EQ(world->bodyCount(), 0u);
}

TEST_F(PhysicsTest, ADestroyedObjectTakesNoPartInTheStepsLeftInItsFrame) {
    auto& post = Box("PoleUp", {0.0f, 0.0f}, {0.4f, 0.4f}, false);
    auto& ball = Ball("top", {-0.7f, 0.0f});
    Rb(ball).SetVelocity({10.0f, 0.0f});
    engine::GameObject::Destroy(post);
    // The ball starts 0.25 short of the post and covers 0.2 a step, so a post still taking part
    // would be hit in the second step. Unhindered, five steps bring the ball to 0.3.
    app->Frame(0.1f);  // five steps in one frame; the post is collected only at its end
    EXPECT_THAT(Log(ball), ElementsAre());
    EXPECT_GT(ball.localPosition.x, 0.2f);
}

TEST_F(PhysicsTest, AnInactiveObjectHasNoBodyInTheWorldUntilActiveAgain) {
    auto& post = Box("PoleUp", {0.0f, 0.0f}, {0.4f, 0.4f}, false);
    auto& ball = Ball("top", {-1.0f, 0.0f});
    post.SetActive(false);
    Rb(ball).SetVelocity({5.0f, 0.0f});
    Steps(20);
    EXPECT_GT(ball.localPosition.x, 0.5f);
    post.SetActive(true);
    // The ball is sent over the same path again with its velocity unchanged. The single log entry
    // at the end also shows that the first pass touched nothing.
    Rb(ball).SetPosition({-1.0f, 0.0f});
    Steps(20);
    EXPECT_THAT(Log(ball), ElementsAre("hit:PoleUp"));
}

TEST_F(PhysicsTest, AWorldReplacedUnderLiveBodiesLeavesThemHarmless) {
    auto& ball = Ball("top", {1.0f, 2.0f});
    engine::PhysicsWorld::Install(*app);  // the old world and its bodies are gone
    Rb(ball).SetVelocity({1.0f, 0.0f});
    Rb(ball).AddForce({5.0f, 0.0f});
    // With its body gone, the Rigidbody2D still answers with the object's own position, and the
    // two setters above must not crash.
    EXPECT_EQ(Rb(ball).position(), Vec2(1.0f, 2.0f));
    Steps(2);
    engine::GameObject::Destroy(ball);
    Steps(1);  // its end hooks must not touch the freed world
}

namespace {
bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
}  // namespace

TEST_F(PhysicsTest, ANonFiniteForceVelocityOrPositionNeverReachesABody) {
    auto& ball = Ball("top", {0.0f, 0.0f});
    auto& disc = Ball("disc", {0.45f, 0.0f}, 0.25f, 2.0f);  // touching the ball
    const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
    // Each entry pairs a label for failure messages with a call that feeds one bad value in; the
    // last bypasses the setters by writing the object's position directly.
    const std::pair<const char*, std::function<void()>> bad[] = {
        {"an infinite force",
         [&] {
             Rb(ball).AddForce({inf, 0.0f});
         }},
        {"a NaN force",
         [&] {
             Rb(ball).AddForce({0.0f, nan});
         }},
        {"a NaN velocity",
         [&] {
             Rb(ball).SetVelocity({nan, 1.0f});
         }},
        {"an infinite velocity",
         [&] {
             Rb(ball).SetVelocity({0.0f, -inf});
         }},
        {"a NaN position",
         [&] {
             Rb(ball).SetPosition({nan, 0.0f});
         }},
        {"an object moved to infinity",
         [&] {
             ball.localPosition = {inf, 0.0f};
         }},
    };
    for (const auto& [what, apply] : bad) {
        // Every round starts from the same finite state, so one case cannot hide or cause the
        // failure of the next.
        Rb(ball).SetPosition({0.0f, 0.0f});
        Rb(ball).SetVelocity({-1.0f, 0.0f});
        apply();
        Steps(1);
        EXPECT_TRUE(Finite(Rb(ball).position()) && Finite(Rb(disc).position())) << what;
        EXPECT_TRUE(Finite(ball.localPosition)) << what;
        // The ball moves away from the disc it overlaps, so contact may alter its speed only a
        // little, hence the tolerance of 0.5. In the infinite velocity case x was a valid 0, so a
        // value near -1 shows the whole vector is refused, not just its bad part.
        EXPECT_NEAR(Rb(ball).velocity().x, -1.0f, 0.5f) << what;
    }
}

TEST_F(PhysicsTest, AStepThatLeavesABodyNonFinitePutsEveryBodyItReachedBack) {
    auto& ball = Ball("top", {0.0f, 0.0f});
    auto& disc = Ball("disc", {0.45f, 0.0f}, 0.25f, 2.0f);  // touching: the solver pushes them apart
    Rb(ball).SetVelocity({1.0f, 0.0f});
    Steps(1);
    // The state after one good step is what the bad step has to be undone to.
    Vec2 ballAt = Rb(ball).position(), discAt = Rb(disc).position();
    Vec2 ballSpeed = Rb(ball).velocity();
    // What no setter lets through, straight into the physics engine: an infinite push.
    Rb(ball).EnsureBody()->b2()->ApplyForceToCenter({std::numeric_limits<float>::infinity(), 0.0f}, true);
    Steps(1);
    // Exact equality, because the ball must be put back and not merely made finite. The disc is
    // held to less: finite and within 0.1 of where it was.
    EXPECT_EQ(Rb(ball).position(), ballAt);
    EXPECT_EQ(Rb(ball).velocity(), ballSpeed);
    EXPECT_TRUE(Finite(Rb(disc).position()) && Finite(Rb(disc).velocity()));
    EXPECT_LT((Rb(disc).position() - discAt).Length(), 0.1f);
    // And it goes on from there: the contact does not hand the NaN on again.
    Steps(20);
    EXPECT_TRUE(Finite(Rb(ball).position()) && Finite(Rb(disc).position()));
    EXPECT_TRUE(Finite(Rb(ball).velocity()) && Finite(Rb(disc).velocity()));
    // The restored velocity must still move the ball; a body frozen in place would pass the finite
    // checks alone.
    EXPECT_NE(Rb(ball).position(), ballAt);
}
