/*
 * Builds small object trees in a headless world and checks how poses pass from parent to child,
 * how re-parenting, path lookup and turning behave, and how points convert between spaces.
 * Positions are compared within a tolerance and rotations regardless of the quaternion's sign.
 * Tables of poses run through parameterised fixtures, and their rows also supply the test names.
 * The tests of the change stamp and the kept matrix run a list of writes in order on one tree, so
 * each write starts from the state the earlier ones left.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/object/GameObject.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/ParamName.h"

using namespace engine;

namespace {

// Compares axis by axis, so a failure shows which coordinate is off.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
// "0_90_0" for (0, 90, 0), as part of a case's name.
std::string VectorName(const Vector3& v) {
    return testsupport::ParamName(v.x) + "_" + testsupport::ParamName(v.y) + "_" + testsupport::ParamName(v.z);
}
// Same rotation (q and -q alike).
void ExpectSameRotation(const Quaternion& a, const Quaternion& b) {
    // For unit quaternions the dot product is the cosine of half the angle between them, so both 1
    // and -1 mean the same rotation. The slack of 1e-5 lets through a difference of about half a
    // degree.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
}

class TransformTest : public testing::Test {
protected:
    testsupport::HeadlessWorld w;
};

// The expected position is the child's local one scaled, then turned, then shifted by the parent.
// In the last row (0,1,1) scaled by (1,2,3) is (0,2,3), a quarter turn about y makes it (3,2,0),
// and adding (1,0,0) gives (4,2,0).
struct Pose {
    Vector3 parentPos;
    Vector3 parentEuler;
    Vector3 parentScale;
    Vector3 childLocal;
    Vector3 expectedWorld;
};

class ParentChild : public TransformTest, public testing::WithParamInterface<Pose> {};

TEST_P(ParentChild, TheChildsWorldPositionFollowsItsParent) {
    auto& parent = GameObject::Create("Parent");
    auto& child = GameObject::Create("Child", &parent);
    parent.transform().SetPosition(GetParam().parentPos);
    parent.transform().SetEulerAngles(GetParam().parentEuler);
    parent.transform().SetLocalScale(GetParam().parentScale);
    child.transform().SetLocalPosition(GetParam().childLocal);
    ExpectNear(child.transform().position(), GetParam().expectedWorld);
    // The child's origin sits at its local position in the parent's space, so converting that
    // point through the parent must land on the same spot.
    ExpectNear(parent.transform().TransformPoint(GetParam().childLocal), GetParam().expectedWorld);
    // The child has no turn of its own, so its world rotation is exactly the parent's.
    ExpectSameRotation(child.transform().rotation(), parent.transform().rotation());
}

// y turns +z towards +x (left-handed): a quarter turn about y takes (0,0,1) to (1,0,0).
INSTANTIATE_TEST_SUITE_P(
    Poses, ParentChild,
    testing::Values(Pose{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3}, {1, 2, 3}},
                    Pose{{10, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3}, {11, 2, 3}},
                    Pose{{0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {0, 0, 1}, {1, 0, 0}},
                    Pose{{0, 0, 0}, {0, 0, 90}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
                    Pose{{0, 0, 0}, {90, 0, 0}, {1, 1, 1}, {0, 0, 1}, {0, -1, 0}},
                    Pose{{5, 5, 5}, {0, 180, 0}, {2, 2, 2}, {1, 0, 1}, {3, 5, 3}},
                    Pose{{1, 0, 0}, {0, 90, 0}, {1, 2, 3}, {0, 1, 1}, {4, 2, 0}}),
    [](const testing::TestParamInfo<Pose>& info) {
        // Every field that sets up the case goes into the name, because gtest needs parameter
        // names to be unique within a suite.
        const Pose& p = info.param;
        return "At" + VectorName(p.parentPos) + "_Turned" + VectorName(p.parentEuler) + "_Scaled" +
               VectorName(p.parentScale) + "_Child" + VectorName(p.childLocal);
    });

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalOne) {
    auto& parent = GameObject::Create("Parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});

    auto& stays = GameObject::Create("Stays");
    stays.transform().SetPosition({1, 2, 3});
    stays.transform().SetEulerAngles({0, 30, 0});
    // Keeping the world pose means the local one is worked out anew: the offset (-9,2,3) from the
    // parent, turned back and halved, becomes (-1.5,1,-4.5), and the local scale becomes 0.5 so
    // that the world scale stays 1.
    stays.transform().SetParent(&parent.transform(), true);
    ExpectNear(stays.transform().position(), {1, 2, 3});
    ExpectSameRotation(stays.transform().rotation(), Quat::Euler(0, 30, 0));
    ExpectNear(stays.transform().lossyScale(), {1, 1, 1});
    EXPECT_EQ(stays.transform().parent(), &parent.transform());

    auto& moves = GameObject::Create("Moves");
    moves.transform().SetPosition({1, 2, 3});
    moves.transform().SetParent(&parent.transform(), false);
    ExpectNear(moves.transform().localPosition(), {1, 2, 3});
    ExpectNear(moves.transform().position(), parent.transform().TransformPoint({1, 2, 3}));
    // (1,2,3) doubled is (2,4,6); the quarter turn about y makes it (6,4,-2), and the parent's x
    // of 10 gives (16,4,-2).
    ExpectNear(moves.transform().position(), {16, 4, -2});

    // Back to the root with the world pose kept.
    stays.transform().SetParent(nullptr);
    ExpectNear(stays.transform().position(), {1, 2, 3});
    // Under the parent the local scale was 0.5; at the root local and world scale are the same, so
    // it has to be back at 1.
    ExpectNear(stays.transform().localScale(), {1, 1, 1});
    // Only the second object is left, so leaving a parent also takes the child off its list.
    EXPECT_EQ(parent.transform().childCount(), 1);
}

TEST_F(TransformTest, SetParentRefusesALoop) {
    auto& a = GameObject::Create("A");
    auto& b = GameObject::Create("B", &a);
    auto& c = GameObject::Create("C", &b);
    // Hanging an object below its own grandchild, or below itself, would make a walk up the
    // parents endless. Both calls are ignored and leave the tree as it was.
    a.transform().SetParent(&c.transform());
    a.transform().SetParent(&a.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_TRUE(c.transform().IsChildOf(a.transform()));
    EXPECT_EQ(&c.transform().root(), &a.transform());
}

TEST_F(TransformTest, FindFollowsAPathAndFindsInactiveChildren) {
    auto& root = GameObject::Create("Root");
    auto& panel = GameObject::Create("Panel", &root);
    auto& button = GameObject::Create("Button", &panel);
    GameObject::Create("Label", &button);
    // Switching the panel off also makes the button and label under it inactive in the hierarchy,
    // yet the lookups below must still reach them.
    panel.SetActive(false);
    EXPECT_EQ(root.transform().Find("Panel"), &panel.transform());
    EXPECT_EQ(root.transform().Find("Panel/Button"), &button.transform());
    EXPECT_EQ(root.transform().Find("Panel/Button/Label")->gameObject().name(), "Label");
    EXPECT_EQ(root.transform().Find("Button"), nullptr);  // children only, not grandchildren
    EXPECT_EQ(root.transform().Find("Panel/Nope"), nullptr);
    // An empty path finds nothing; it does not stand for the transform itself.
    EXPECT_EQ(root.transform().Find(""), nullptr);
    // Paths start at the transform that is asked, so the button the root could not find by its
    // bare name is found from the panel.
    EXPECT_EQ(panel.transform().Find("Button"), &button.transform());
}

// The offset from the pivot is turned and added back. In the second row (2,0,0) lies (1,0,0) from
// the pivot; half a turn makes that (-1,0,0), which lands on the origin.
struct Around {
    Vector3 start;
    Vector3 point;
    Vector3 axis;
    float degrees;
    Vector3 expected;
};

class RotateAroundTable : public TransformTest, public testing::WithParamInterface<Around> {};

TEST_P(RotateAroundTable, MovesAndTurnsTheObject) {
    auto& g = GameObject::Create("G");
    g.transform().SetPosition(GetParam().start);
    g.transform().RotateAround(GetParam().point, GetParam().axis, GetParam().degrees);
    ExpectNear(g.transform().position(), GetParam().expected);
    // The object starts unturned, so its rotation afterwards is the turn itself. In the row that
    // starts on the pivot this is the only thing that changes.
    ExpectSameRotation(g.transform().rotation(), Quat::AngleAxis(GetParam().degrees, GetParam().axis));
    // The distance to the pivot is kept.
    EXPECT_NEAR(glm::length(g.transform().position() - GetParam().point),
                glm::length(GetParam().start - GetParam().point), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Turns, RotateAroundTable,
                         testing::Values(Around{{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, 90, {0, 0, -1}},
                                         Around{{2, 0, 0}, {1, 0, 0}, {0, 1, 0}, 180, {0, 0, 0}},
                                         Around{{0, 0, 5}, {0, 0, 0}, {0, 1, 0}, 90, {5, 0, 0}},
                                         Around{{0, 1, 0}, {0, 0, 0}, {1, 0, 0}, 90, {0, 0, 1}},
                                         Around{{3, 3, 3}, {3, 3, 3}, {0, 0, 1}, 45, {3, 3, 3}}),
                         [](const testing::TestParamInfo<Around>& info) {
                             const Around& a = info.param;
                             return VectorName(a.start) + "_About" + VectorName(a.point) + "_Axis" +
                                    VectorName(a.axis) + "_By" + testsupport::ParamName(a.degrees);
                         });

TEST_F(TransformTest, LookAtTurnsForwardToTheTargetAndAZeroDirectionLeavesIt) {
    auto& g = GameObject::Create("G");
    g.transform().SetPosition({1, 0, 1});
    g.transform().LookAt({1, 0, 5});
    ExpectNear(g.transform().forward(), {0, 0, 1});
    g.transform().LookAt({5, 0, 1});
    ExpectNear(g.transform().forward(), {1, 0, 0});
    // A turn in the level plane must not tip the object over, so up is checked along with forward.
    ExpectNear(g.transform().up(), {0, 1, 0});
    Quaternion before = g.transform().rotation();
    // The direction to its own position has length zero and cannot be normalised, so the old
    // rotation has to stay rather than turn into NaN.
    g.transform().LookAt({1, 0, 1});  // its own position
    ExpectSameRotation(g.transform().rotation(), before);
    // Here the direction is parallel to the usual up axis, so their cross product is zero and
    // gives no sideways axis; the rotation needs another way to find one.
    g.transform().LookAt({1, 10, 1});  // straight up: forward still points at it
    ExpectNear(g.transform().forward(), {0, 1, 0});
}

TEST_F(TransformTest, InverseTransformPointUndoesTransformPoint) {
    auto& a = GameObject::Create("A");
    auto& b = GameObject::Create("B", &a);
    a.transform().SetPosition({3, -2, 7});
    a.transform().SetEulerAngles({10, 20, 30});
    // An uneven scale above a turned child shears its space, which no single position, rotation
    // and scale can describe. The conversions below therefore have to undo each other through the
    // whole chain.
    a.transform().SetLocalScale({2, 0.5f, 3});
    b.transform().SetLocalPosition({1, 1, 1});
    b.transform().SetLocalEulerAngles({45, 0, 15});
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(1, 2, 3), Vector3(-5, 0.25f, 9)}) {
        ExpectNear(b.transform().InverseTransformPoint(b.transform().TransformPoint(p)), p);
        ExpectNear(b.transform().TransformPoint(b.transform().InverseTransformPoint(p)), p);
        ExpectNear(b.transform().InverseTransformDirection(b.transform().TransformDirection(p)), p);
        // A w of 1 makes the matrix apply its translation, as it must for a point; the result has
        // to match TransformPoint.
        Vector4 m = b.transform().localToWorldMatrix() * Vector4(p, 1.0f);
        ExpectNear(Vector3(m), b.transform().TransformPoint(p));
    }
}

TEST_F(TransformTest, EulerAnglesReadBackInTheUsualRange) {
    auto& g = GameObject::Create("G");
    // Each angle lies outside 0 to 360 and comes back a full turn away: -30 as 330, -90 as 270 and
    // 370 as 10.
    g.transform().SetEulerAngles({-30, -90, 370});
    Vector3 e = g.transform().eulerAngles();
    for (float v : {e.x, e.y, e.z}) {
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 360.0f);
    }
    ExpectNear(e, {330, 270, 10}, 1e-3f);
}

TEST_F(TransformTest, ScriptWritesBumpThePoseVersionAndPhysicsWritesDoNot) {
    auto& g = GameObject::Create("G");
    unsigned v = g.transform().poseVersion();
    g.transform().SetPosition({1, 0, 0});
    EXPECT_GT(g.transform().poseVersion(), v);
    v = g.transform().poseVersion();
    // The pose changes but the version does not, so code that compares versions sees a script's
    // move and not one made through this call.
    g.transform().SetWorldPoseSilently({2, 0, 0}, Quat::identity);
    EXPECT_EQ(g.transform().poseVersion(), v);
    ExpectNear(g.transform().position(), {2, 0, 0});
}

// The change stamp of a child moves on with every write that can move it: its own, any parent's,
// silent ones and re-parenting; reads and writes to unrelated objects leave it.
TEST_F(TransformTest, TheChangeStampSeesEveryWriteAboveAndNothingElse) {
    auto& top = GameObject::Create("Top");
    auto& middle = GameObject::Create("Middle", &top);
    auto& child = GameObject::Create("Child", &middle);
    auto& other = GameObject::Create("Other");
    Transform& t = child.transform();
    // The order matters: re-parenting comes before the write to the new parent, and it takes the
    // child out from under the middle object, which the last check relies on.
    const std::vector<std::pair<const char*, std::function<void()>>> writes = {
        {"own position", [&] { t.SetLocalPosition({0, 1, 0}); }},
        {"parent rotation", [&] { middle.transform().SetLocalRotation(Quat::Euler(0, 30, 0)); }},
        {"grandparent scale", [&] { top.transform().SetLocalScale({2, 2, 2}); }},
        {"silent write above", [&] { top.transform().SetWorldPoseSilently({5, 0, 0}, Quat::identity); }},
        {"re-parenting", [&] { t.SetParent(&other.transform()); }},
        {"the new parent", [&] { other.transform().SetPosition({0, 0, 3}); }},
    };
    for (const auto& [name, write] : writes) {
        // Read anew before each write, so only growth is required and not how far the stamp moves.
        const auto before = t.changeStamp();
        write();
        EXPECT_GT(t.changeStamp(), before) << name;
    }
    const auto settled = t.changeStamp();
    (void)t.position();
    middle.transform().SetPosition({9, 9, 9});  // no longer above the child
    EXPECT_EQ(t.changeStamp(), settled);
}

// The world matrix is kept between reads; every write that can move the object remakes it, so it
// always matches the pose read point by point.
TEST_F(TransformTest, TheKeptWorldMatrixFollowsEveryWriteAbove) {
    auto& top = GameObject::Create("Top");
    auto& middle = GameObject::Create("Middle", &top);
    auto& child = GameObject::Create("Child", &middle);
    auto& other = GameObject::Create("Other");
    other.transform().SetPosition({4, 0, 0});
    Transform& t = child.transform();
    t.SetLocalPosition({1, 2, 3});
    // Run in order on one tree, so the later entries start from turned, unevenly scaled parents.
    // The empty first entry checks a matrix that is simply read twice.
    const std::vector<std::pair<const char*, std::function<void()>>> writes = {
        {"nothing", [] {}},
        {"own rotation", [&] { t.SetLocalRotation(Quat::Euler(10, 0, 0)); }},
        {"parent position", [&] { middle.transform().SetLocalPosition({0, 5, 0}); }},
        {"grandparent rotation", [&] { top.transform().SetRotation(Quat::Euler(0, 90, 0)); }},
        {"grandparent scale", [&] { top.transform().SetLocalScale({2, 1, 1}); }},
        {"silent write above", [&] { middle.transform().SetWorldPoseSilently({-3, 0, 1}, Quat::Euler(0, 0, 45)); }},
        {"re-parenting, world pose kept", [&] { t.SetParent(&other.transform()); }},
        {"re-parenting, local pose kept", [&] { t.SetParent(&middle.transform(), false); }},
        {"to the top", [&] { t.SetParent(nullptr, false); }},
    };
    // Three different non-zero coordinates let a wrong turn, scale or swapped axis show; the
    // origin would reveal only a wrong position.
    const Vector3 probe(0.5f, -1.0f, 2.0f);
    for (const auto& [name, write] : writes) {
        SCOPED_TRACE(name);
        (void)t.localToWorldMatrix();  // kept from before the write
        // The matrix was read just before, so a write that failed to mark it as outdated would
        // leave the old one in use and differ from TransformPoint.
        write();
        const Vector3 viaMatrix(t.localToWorldMatrix() * Vector4(probe, 1.0f));
        ExpectNear(viaMatrix, t.TransformPoint(probe), 1e-3f);
        // Carrying the result back through the inverse shows that this matrix, too, was remade
        // after the write.
        const Vector3 inverse(t.worldToLocalMatrix() * Vector4(viaMatrix, 1.0f));
        ExpectNear(inverse, probe, 1e-3f);
    }
}

}  // namespace
