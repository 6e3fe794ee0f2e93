// Instantiate clones a hierarchy with its field values and remaps references into the clone;
// weak refs read false once their target is destroyed.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace ember {
namespace {

// A plain struct with its own Fields. Linker passes it to the visitor whole, and the marker is
// remapped in a clone only because the visitor goes on into these fields.
struct Waypoint {
  Vector2 at;
  Ref<Transform> marker;
  template <class V>
  void Fields(V& v) {
    v("at", at);
    v("marker", marker);
  }
};

enum class Mood { Calm, Angry };

// Holds one field of each kind that cloning has to handle: number, string, enum, references to an
// object and to a component, a list of structs, a single struct and a list of bools. A new field
// must be named in Fields, or a clone keeps its default.
class Linker : public Behaviour {
  EMBER_COMPONENT(Linker)
  template <class V>
  void Fields(V& v) {
    // The base class's fields come through this call; without it a clone would miss whatever the
    // base lists.
    Behaviour::Fields(v);
    v("speed", speed);
    v("title", title);
    v("mood", mood);
    v("inside", inside);
    v("outside", outside);
    v("self", self);
    v("path", path);
    v("favourite", favourite);
    v("flags", flags);
  }
  float speed = 1;
  std::string title;
  Mood mood = Mood::Calm;
  Ref<GameObject> inside;
  Ref<GameObject> outside;
  Ref<Linker> self;
  std::vector<Waypoint> path;
  Waypoint favourite;
  // std::vector<bool> packs its elements and gives out proxies instead of bool references, so it
  // needs its own handling in a visitor.
  std::vector<bool> flags;
  int awakeSawSpeedTimes100 = -1;  // not a field: runtime state starts fresh in a clone
  Vector3 awakeSawPosition{-1, -1, -1};
  // Records what Awake could see at the moment it ran. A count of -1 means it has not run;
  // otherwise it is the speed times 100, so 2.5 gives 250.
  void Awake() override {
    awakeSawSpeedTimes100 = static_cast<int>(speed * 100);
    awakeSawPosition = transform().position();
  }
};

class InstantiateTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so every test starts with its own engine. It
  // has to exist before the static calls that make objects, which are not handed one.
  Engine engine;
};

TEST_F(InstantiateTest, CopiesFieldsAndRemapsReferencesInsideTheClone) {
  GameObject* outsideObject = GameObject::Create("outside");
  GameObject* root = GameObject::Create("root");
  GameObject* child = GameObject::Create("child");
  child->transform().SetParent(&root->transform());
  child->transform().SetLocalPosition({1, 2, 3});
  child->tag = "Player";
  child->layer = 5;
  auto* l = root->AddComponent<Linker>();
  l->speed = 2.5f;
  l->title = "Korridor";
  l->mood = Mood::Angry;
  l->inside = child;
  l->outside = outsideObject;
  l->self = l;
  // One marker lies inside the hierarchy and one outside, so the list cannot be treated as a
  // whole: each reference has to be looked at by itself.
  l->path = {{{1, 1}, &child->transform()}, {{2, 2}, &outsideObject->transform()}};
  l->favourite = {{3, 3}, &child->transform()};
  l->flags = {true, false, true};

  GameObject* clone = Instantiate(*root);
  ASSERT_NE(clone, root);
  // Only the root of the copy gets the suffix; the child below keeps its plain name.
  EXPECT_EQ(clone->name, "root(Clone)");
  ASSERT_EQ(clone->transform().childCount(), 1);
  GameObject* childCopy = clone->transform().GetChild(0)->gameObject();
  EXPECT_EQ(childCopy->name, "child");
  EXPECT_EQ(childCopy->tag, "Player");
  EXPECT_EQ(childCopy->layer, 5);
  EXPECT_EQ(childCopy->transform().localPosition(), Vector3(1, 2, 3));

  auto* lc = clone->GetComponent<Linker>();
  ASSERT_NE(lc, nullptr);
  EXPECT_EQ(lc->speed, 2.5f);
  EXPECT_EQ(lc->title, "Korridor");
  EXPECT_EQ(lc->mood, Mood::Angry);
  EXPECT_EQ(lc->inside.Get(), childCopy) << "a reference inside the hierarchy points at the copy";
  EXPECT_EQ(lc->outside.Get(), outsideObject) << "a reference outside stays";
  EXPECT_EQ(lc->self.Get(), lc);
  ASSERT_EQ(lc->path.size(), 2u);
  EXPECT_EQ(lc->path[0].marker.Get(), &childCopy->transform());
  EXPECT_EQ(lc->path[1].marker.Get(), &outsideObject->transform());
  EXPECT_EQ(lc->favourite.marker.Get(), &childCopy->transform());
  EXPECT_EQ(lc->flags, (std::vector<bool>{true, false, true}));
  // Had Awake run before the fields were copied, it would have seen the default speed of 1 and
  // recorded 100.
  EXPECT_EQ(lc->awakeSawSpeedTimes100, 250) << "Awake runs after every field is in place";
  // The original is untouched.
  EXPECT_EQ(l->inside.Get(), child);
}

TEST_F(InstantiateTest, ComponentOverloadReturnsTheCopysComponentAndKeepsActiveState) {
  GameObject* root = GameObject::Create("root");
  auto* l = root->AddComponent<Linker>();
  root->SetActive(false);
  // Given a component, Instantiate clones the whole object that owns it and returns the matching
  // component of the copy.
  Linker* copy = Instantiate(*l);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, l);
  EXPECT_FALSE(copy->gameObject()->activeSelf());
  // This also shows that the recorded value is not carried over from the original, as it is not
  // listed in Fields.
  EXPECT_EQ(copy->awakeSawSpeedTimes100, -1) << "an inactive copy does not wake";
  EXPECT_NE(copy->GetInstanceID(), l->GetInstanceID());
}

TEST_F(InstantiateTest, TemplatesNeverRunButTheirClonesDo) {
  GameObject* tmpl = GameObject::CreateTemplate("Crate");
  auto* l = tmpl->AddComponent<Linker>();
  // Adding a component to a template does not wake it, and the frames that follow do not start it
  // either.
  EXPECT_EQ(l->awakeSawSpeedTimes100, -1);
  engine.RunFrames(3);
  EXPECT_FALSE(l->started());
  GameObject* clone = Instantiate(*tmpl, {4, 5, 0}, 90);
  EXPECT_FALSE(clone->isTemplate());
  EXPECT_EQ(clone->transform().position(), Vector3(4, 5, 0));
  // No frame has run since Instantiate, so Awake was called inside it, after the position was set.
  // Start is different: it needs the next frame.
  EXPECT_EQ(clone->GetComponent<Linker>()->awakeSawPosition, Vector3(4, 5, 0))
      << "the copy is placed before it wakes";
  engine.RunFrames(1);
  EXPECT_TRUE(clone->GetComponent<Linker>()->started());
  EXPECT_EQ(GameObject::Find("Crate"), nullptr) << "templates are not scene objects";
}

TEST_F(InstantiateTest, RefsReadFalseOnceTheTargetIsDestroyed) {
  GameObject* go = GameObject::Create("a");
  auto* l = go->AddComponent<Linker>();
  Ref<GameObject> refGo = go;
  Ref<Linker> refL = l;
  // A reference to a derived type converts to one of its base and goes on tracking the same
  // target.
  Ref<Behaviour> refBase = refL;
  Ref<Transform> refT = &go->transform();
  Destroy(go);
  // Destroy only marks the object. It lives until the end of the frame, so all four references
  // still read true here and turn false after the next frame.
  EXPECT_TRUE(refGo && refL && refBase && refT);
  engine.RunFrames(1);
  EXPECT_FALSE(refGo);
  EXPECT_FALSE(refL);
  EXPECT_FALSE(refBase);
  EXPECT_FALSE(refT);
  EXPECT_EQ(refL.Get(), nullptr);
  EXPECT_TRUE(refL == nullptr);
}

// The child's local (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2), then moved by the
// parent to (10, 2). InverseTransformPoint undoes these steps in the opposite order and gets (1,
// 0) back.
TEST(TransformTest, WorldConversionsFollowParentPositionRotationAndScale) {
  Engine engine;
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c");
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetLocalRotation(90);
  parent->transform().SetLocalScale({2, 2, 1});
  // With false the child's world position is not preserved; the local position set next decides
  // where it ends up.
  child->transform().SetParent(&parent->transform(), false);
  child->transform().SetLocalPosition({1, 0, 0});
  Vector3 p = child->transform().position();
  EXPECT_NEAR(p.x, 10, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
  Vector3 back = parent->transform().InverseTransformPoint(p);
  EXPECT_NEAR(back.x, 1, 1e-5);
  EXPECT_NEAR(back.y, 0, 1e-5);
  // Reparenting keeps the world position by default.
  child->transform().SetParent(nullptr);
  EXPECT_NEAR(child->transform().position().y, 2, 1e-5);
  EXPECT_NEAR(child->transform().rotation(), 90, 1e-5);
}

TEST(TransformTest, FindByPathAndSiblingOrder) {
  Engine engine;
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  GameObject* c = GameObject::Create("c");
  GameObject* d = GameObject::Create("d");
  b->transform().SetParent(&a->transform());
  d->transform().SetParent(&a->transform());
  c->transform().SetParent(&b->transform());
  // A path given to a transform starts at its children, so the transform's own name is left out.
  EXPECT_EQ(a->transform().Find("b/c"), &c->transform());
  EXPECT_EQ(a->transform().Find("b/x"), nullptr);
  EXPECT_EQ(GameObject::Find("/a/b/c"), c);
  EXPECT_EQ(GameObject::Find("/b"), nullptr) << "a rooted path starts at a root";
  // Moving d to the front pushes b from index 0 to 1.
  d->transform().SetSiblingIndex(0);
  EXPECT_EQ(a->transform().GetChild(0), &d->transform());
  EXPECT_EQ(b->transform().GetSiblingIndex(), 1);
  b->SetActive(false);
  EXPECT_EQ(GameObject::Find("a/b/c"), nullptr) << "Find sees only active objects";
  // Switching b off leaves c's own flag on, but c is inactive in the hierarchy because a parent is
  // off.
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_TRUE(c->activeSelf());
}

TEST(GhostTest, GhostSurvivesUnloadAndIsHidden) {
  Engine engine;
  SceneId level = engine.CreateScene("Level");
  engine.SetActiveScene(level);
  // Made while Level is the active scene, yet it must not belong to it: unloading Level would then
  // take it away and the reference would read false.
  Ref<GameObject> ghost = CreateGhost("DelayedAction");
  EXPECT_EQ(ghost->hideFlags, HideFlags::HideAndDontSave);
  engine.UnloadScene(level);
  EXPECT_TRUE(ghost);
  EXPECT_EQ(ghost->scene(), kDontDestroyOnLoadScene);
}

}  // namespace
}  // namespace ember
