// The physics components as data files see them: registered by name, with their saved fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/data/component_registry.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"

namespace ember {
namespace {

// Records the name of each field in the order the component visits it and leaves the values alone.
// Only the kinds overridden here are recorded, so a component that saves a field of another kind
// needs a further override before the test can see it.
class FieldNames : public NullFieldVisitor {
 public:
  std::vector<std::string> names;
  void Visit(const char* n, bool&) override { names.push_back(n); }
  void Visit(const char* n, float&) override { names.push_back(n); }
  void Visit(const char* n, Vector2&) override { names.push_back(n); }
  void VisitEnum(const char* n, int&, const EnumInfo&) override { names.push_back(n); }
  void VisitList(const char* n, ListSlot&) override { names.push_back(n); }
};

struct FieldsCase {
  const char* type;
  // In visiting order, since the lists are compared element by element.
  std::vector<std::string> expected;
};

class PhysicsFieldsTest : public ::testing::TestWithParam<FieldsCase> {};

// Goes through the registry by name, as a data file would, so a type that is not registered fails
// here too. Adding, renaming or reordering a saved field means changing its row below.
TEST_P(PhysicsFieldsTest, RegisteredWithItsSavedFields) {
  const FieldsCase& c = GetParam();
  std::unique_ptr<Component> made = ComponentRegistry::Shared().Create(c.type);
  // Stops the test here, because the lines below dereference the component.
  ASSERT_NE(made, nullptr) << c.type;
  EXPECT_EQ(made->TypeName(), c.type);
  FieldNames names;
  made->VisitFields(names);
  EXPECT_EQ(names.names, c.expected) << c.type;
}

INSTANTIATE_TEST_SUITE_P(
    Types, PhysicsFieldsTest,
    ::testing::Values(
        FieldsCase{"Rigidbody2D",
                   {"bodyType", "mass", "drag", "angularDrag", "gravityScale", "sleepMode",
                    "freezeRotation"}},
        FieldsCase{"BoxCollider2D",
                   {"enabled", "isTrigger", "offset", "friction", "bounciness", "size"}},
        FieldsCase{"CircleCollider2D",
                   {"enabled", "isTrigger", "offset", "friction", "bounciness", "radius"}},
        FieldsCase{"PolygonCollider2D",
                   {"enabled", "isTrigger", "offset", "friction", "bounciness", "points"}},
        FieldsCase{"EdgeCollider2D",
                   {"enabled", "isTrigger", "offset", "friction", "bounciness", "points"}}));

TEST(PhysicsFieldsTest, BodyTypesAreNamedInData) {
  // Checked first and fatally, so that index 1 below is known to lie inside the table of names.
  ASSERT_EQ(EnumNames<RigidbodyType2D>::kCount, 3);
  EXPECT_STREQ(EnumNames<RigidbodyType2D>::kNames[1], "Kinematic");
  EXPECT_STREQ(EnumNames<RigidbodySleepMode2D>::kNames[2], "StartAsleep");
}

}  // namespace
}  // namespace ember
