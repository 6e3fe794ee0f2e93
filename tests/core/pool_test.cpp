// The pool: last-in-first-out reuse per template, the copy -> template keys, the scene-bound
// carrier object, and particle effects that return themselves when they stop.
#include "core/pool.h"

#include <gtest/gtest.h>

#include "core/particle_system_pool_on_stop_action.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/particles/particle_system.h"
#include "platform/scenes/scene_loader.h"

namespace ember {
namespace {

// A stand-in for any part a template carries (a sound source, a background node...).
class Token final : public Component {
  EMBER_COMPONENT(Token)
};

// A second kind of part, needed to show that two parts on one template object do not share a
// stack.
class Other final : public Component {
  EMBER_COMPONENT(Other)
};

// Every test has its own engine, and with it no pool until the first Pool::Instance() call or
// until a test places one.
class PoolTest : public ::testing::Test {
 protected:
  // Returns the part instead of its object because the pool is asked for, and keyed by, parts. The
  // object is reached through gameObject().
  Token& MakeTemplate(const char* name) {
    return *GameObject::CreateTemplate(name)->AddComponent<Token>();
  }
  Engine engine;
};

TEST_F(PoolTest, ReturnedCopyIsHandedOutAgainActive) {
  Token& effect = MakeTemplate("Effect");
  Pool& pool = Pool::Instance();
  Token* first = pool.GetOrCreate(effect);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, &effect);
  EXPECT_EQ(first->gameObject()->name, "Effect(Clone)");
  EXPECT_FALSE(first->gameObject()->isTemplate());
  EXPECT_EQ(first->transform().parent(), nullptr);

  // Returning switches the copy off but keeps it alive, so the pointer held here stays valid and
  // can be compared with the next one handed out.
  pool.ReturnToPool(first);
  EXPECT_FALSE(first->gameObject()->activeSelf());
  EXPECT_EQ(pool.PooledCount(effect), 1u);

  Token* again = pool.GetOrCreate(effect);
  EXPECT_EQ(again, first);
  EXPECT_TRUE(again->gameObject()->activeSelf());
  EXPECT_EQ(pool.PooledCount(effect), 0u);
  // Counts copies made, not copies handed out: two requests, one copy.
  EXPECT_EQ(pool.CreatedCount(), 1u);
}

TEST_F(PoolTest, ReuseIsLastInFirstOut) {
  Token& effect = MakeTemplate("Effect");
  Pool& pool = Pool::Instance();
  Token* a = pool.GetOrCreate(effect);
  Token* b = pool.GetOrCreate(effect);
  ASSERT_NE(a, b);
  pool.ReturnToPool(a);
  pool.ReturnToPool(b);
  // b went in last, so it comes out first.
  EXPECT_EQ(pool.GetOrCreate(effect), b);
  EXPECT_EQ(pool.GetOrCreate(effect), a);
  Token* c = pool.GetOrCreate(effect);  // the stack is empty: a fresh copy
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
  EXPECT_EQ(pool.CreatedCount(), 3u);
}

TEST_F(PoolTest, CopiesOfTwoTemplatesOfOneKindNeverMix) {
  Token& sparks = MakeTemplate("Sparks");
  Token& smoke = MakeTemplate("Smoke");
  Pool& pool = Pool::Instance();
  Token* spark = pool.GetOrCreate(sparks);
  Token* puff = pool.GetOrCreate(smoke);
  pool.ReturnToPool(spark);
  pool.ReturnToPool(puff);

  EXPECT_EQ(pool.GetOrCreate(smoke), puff);
  Token* secondPuff = pool.GetOrCreate(smoke);  // smoke's stack is empty, sparks' is not
  // A stack chosen by the part's type alone would have handed out spark here, since both templates
  // carry a Token.
  EXPECT_NE(secondPuff, spark);
  EXPECT_EQ(secondPuff->gameObject()->name, "Smoke(Clone)");
  EXPECT_EQ(pool.GetOrCreate(sparks), spark);
}

TEST_F(PoolTest, KeysAreThePartsNotTheirObjects) {
  // Two kinds of part on one template object: each part keys its own stack.
  GameObject* source = GameObject::CreateTemplate("Both");
  Token& token = *source->AddComponent<Token>();
  Other& other = *source->AddComponent<Other>();
  Pool& pool = Pool::Instance();
  Token* copy = pool.GetOrCreate(token);
  pool.ReturnToPool(copy);
  EXPECT_EQ(pool.PooledCount(token), 1u);
  // The object has an instance id of its own, different from those of its parts, and nothing is
  // ever stacked under it.
  EXPECT_EQ(pool.PooledCount(source->GetInstanceID()), 0u);
  // The pooled copy also carries an Other, being a clone of the same object, yet it is not used:
  // it was filed under token, and the stack of other is empty. A second whole object is made.
  Other* fresh = pool.GetOrCreate(other);
  EXPECT_NE(fresh->gameObject(), copy->gameObject());
  EXPECT_EQ(pool.PooledCount(token), 1u);
}

TEST_F(PoolTest, NewCopyKeepsTheTemplatesActiveStateButReuseActivates) {
  Token& effect = MakeTemplate("Dormant");
  // A fresh copy takes over the inactive state, while the reuse path switches the object on. The
  // same request can therefore yield an inactive copy the first time and an active one later.
  effect.gameObject()->SetActive(false);
  Pool& pool = Pool::Instance();
  Token* copy = pool.GetOrCreate(effect);
  EXPECT_FALSE(copy->gameObject()->activeSelf());
  pool.ReturnToPool(copy);
  EXPECT_TRUE(pool.GetOrCreate(effect)->gameObject()->activeSelf());
}

TEST_F(PoolTest, ObjectPlacedByHandIsDeactivatedReportedAndNotKept) {
  GameObject* lamp = GameObject::Create("Lamp");
  Token* part = lamp->AddComponent<Token>();
  // Capturing starts before the call so that the warning is caught; the comparison covers the full
  // text, with object name and part type.
  LogCapture log;
  Pool::Instance().ReturnToPool(part);
  EXPECT_EQ(log.lines(LogLevel::Warning),
            std::vector<std::string>{
                "Could not return object to pool, cannot find prefab id.Lamp (Token)"});
  // The pool has no template on record for this part, so it cannot choose a stack. The object is
  // still switched off, but it is neither stacked nor destroyed.
  EXPECT_FALSE(lamp->activeSelf());
  EXPECT_EQ(Pool::Instance().PooledCount(*part), 0u);
}

TEST_F(PoolTest, AbsentOrDestroyedObjectIsIgnoredSilently) {
  Token& effect = MakeTemplate("Effect");
  Pool& pool = Pool::Instance();
  // A Ref turns false once its object is destroyed, where a raw pointer would dangle.
  Ref<Component> gone = pool.GetOrCreate(effect);
  Destroy(gone->gameObject());
  // Destroy does its work by the end of the frame, so a frame must run before the Ref is seen to
  // be empty.
  engine.RunFrames(1);
  ASSERT_FALSE(gone);

  LogCapture log;
  // Both an absent pointer and a dead Ref return without a warning, unlike a live object the pool
  // did not make.
  pool.ReturnToPool(nullptr);
  pool.ReturnToPool(gone);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(pool.PooledCount(effect), 0u);
}

TEST_F(PoolTest, DestroyedTopEntryDropsTheWholeStackAndMakesAFreshCopy) {
  Token& effect = MakeTemplate("Effect");
  Pool& pool = Pool::Instance();
  Ref<Token> a = pool.GetOrCreate(effect);
  Ref<Token> b = pool.GetOrCreate(effect);
  pool.ReturnToPool(a);
  pool.ReturnToPool(b);
  // b was returned last and so is on top of the stack. Only the entry on top is found dead; a,
  // below it, is alive and could have been reused.
  Destroy(b->gameObject());
  engine.RunFrames(1);

  LogCapture log;
  Token* next = pool.GetOrCreate(effect);
  // The new copy is neither a nor b. From here on a is still a live object, but the pool no longer
  // hands it out.
  EXPECT_NE(next, a.Get());
  EXPECT_TRUE(next->gameObject()->activeSelf());
  EXPECT_EQ(pool.PooledCount(effect), 0u);  // a was dropped with the stack, not destroyed
  EXPECT_TRUE(a);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(PoolTest, CarrierObjectIsMadeOnFirstUseInThePresentScene) {
  SceneId level = engine.CreateScene("Generator");
  // The scene must be active before the first Instance() call, because that call decides where the
  // carrier object is put.
  engine.SetActiveScene(level);
  Pool& pool = Pool::Instance();
  EXPECT_EQ(&Pool::Instance(), &pool);
  EXPECT_EQ(pool.gameObject()->name, "Pool");
  EXPECT_EQ(pool.gameObject()->scene(), level);
  EXPECT_EQ(engine.FindObjectsOfType<Pool>().size(), 1u);
}

TEST_F(PoolTest, UnloadingTheSceneTakesThePoolAndItsCopiesAlong) {
  Token& effect = MakeTemplate("Effect");
  SceneId level = engine.CreateScene("Generator");
  engine.SetActiveScene(level);
  // Refs let the test see that the pool and the copy are gone after the unload without touching
  // freed objects.
  Ref<Pool> old = &Pool::Instance();
  Ref<Token> copy = old->GetOrCreate(effect);
  old->ReturnToPool(copy);

  // Makes scene 1 active again first, so the level can go and the next pool is created in scene 1.
  engine.SetActiveScene(1);
  engine.UnloadScene(level);
  EXPECT_FALSE(old);
  EXPECT_FALSE(copy);

  Pool& fresh = Pool::Instance();
  EXPECT_EQ(fresh.gameObject()->name, "Pool");
  EXPECT_EQ(fresh.gameObject()->scene(), 1);
  // The new pool knows nothing of the old one's copies or counts. The template outlives the level,
  // so copies can still be made from it.
  EXPECT_EQ(fresh.CreatedCount(), 0u);
  EXPECT_EQ(fresh.PooledCount(effect), 0u);
  EXPECT_NE(fresh.GetOrCreate(effect), nullptr);
}

TEST_F(PoolTest, PoolPlacedInTheSceneIsUsedAndItsDestructionFreesTheSlot) {
  // Named "Pools" so that it can be told from a carrier the pool makes for itself, which is called
  // "Pool".
  Pool* placed = GameObject::Create("Pools")->AddComponent<Pool>();
  EXPECT_EQ(&Pool::Instance(), placed);
  Destroy(placed->gameObject());
  // Once the placed pool is really destroyed, Instance() has to make a new one instead of
  // returning the dead one.
  engine.RunFrames(1);
  Pool& made = Pool::Instance();
  EXPECT_EQ(made.gameObject()->name, "Pool");
}

// ---- particle effects that return themselves ----

class PooledEffectTest : public PoolTest {
 protected:
  // A one-shot puff: 5 particles at once that live 0.3 s, no further emission.
  ParticleSystem& MakeEffect(const char* name) {
    GameObject* go = GameObject::CreateTemplate(name);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = 0.1f;
    ps->rateOverTime = 0;
    // Longer than the 0.1 s duration, so the effect counts as stopped only when its last particle
    // dies at about 0.3 s, not when the emission period ends.
    ps->startLifetime = 0.3f;
    ps->bursts = {ParticleBurst{0, 5}};
    // This part asks for the stop callback on each copy and hands the copy back to the pool when
    // the callback arrives.
    go->AddComponent<ParticleSystemPoolOnStopAction>();
    return *ps;
  }
};

TEST_F(PooledEffectTest, StoppedEffectReturnsToItsTemplatesStackAndIsReused) {
  ParticleSystem& puff = MakeEffect("Puff");
  Pool& pool = Pool::Instance();
  ParticleSystem* copy = pool.GetOrCreate(puff);
  EXPECT_EQ(copy->stopAction, ParticleSystemStopAction::Callback);
  EXPECT_EQ(puff.stopAction, ParticleSystemStopAction::None);  // templates never wake
  // A frame lasts 0.02 s by default. This one lets the burst at time 0 go off.
  engine.RunFrames(1);
  EXPECT_TRUE(copy->isPlaying());
  EXPECT_EQ(copy->particleCount(), 5);

  LogCapture log;
  engine.RunFrames(10);  // 0.22 s: the particles still live
  EXPECT_TRUE(copy->gameObject()->activeSelf());
  EXPECT_EQ(pool.PooledCount(puff), 0u);
  // 21 frames make 0.42 s in total, past the 0.3 s lifetime, so the effect has stopped and gone
  // back without any call from the test.
  engine.RunFrames(10);
  EXPECT_FALSE(copy->gameObject()->activeSelf());
  EXPECT_EQ(pool.PooledCount(puff), 1u);
  // The whole log is compared, so a second stop notice for the same copy would fail here.
  EXPECT_EQ(log.lines(), std::vector<std::string>{"OnParticleSystemStopped Puff(Clone)"});

  ParticleSystem* again = pool.GetOrCreate(puff);
  EXPECT_EQ(again, copy);
  // Being switched on again is enough to restart the effect: the burst fires anew with no explicit
  // call to play.
  engine.RunFrames(1);
  EXPECT_TRUE(again->isPlaying());
  EXPECT_EQ(again->particleCount(), 5);
}

TEST_F(PooledEffectTest, EffectStoppedByHandComesBackOnceItsParticlesAreGone) {
  ParticleSystem& puff = MakeEffect("Puff");
  // Set on the template before copying, so the copy loops too and would never stop by itself.
  puff.loop = true;
  Pool& pool = Pool::Instance();
  ParticleSystem* copy = pool.GetOrCreate(puff);
  // 0.6 s is well past both duration and lifetime, so only looping can keep it playing.
  engine.RunFrames(30);
  EXPECT_TRUE(copy->isPlaying());
  // Ends emission at once but leaves living particles alone. The return to the pool waits for
  // them, and the 20 frames below (0.4 s) outlast their 0.3 s.
  copy->Stop();
  EXPECT_FALSE(copy->isPlaying());
  EXPECT_GT(copy->particleCount(), 0);
  engine.RunFrames(20);
  EXPECT_EQ(pool.PooledCount(puff), 1u);
  EXPECT_FALSE(copy->gameObject()->activeSelf());
}

TEST_F(PooledEffectTest, EffectTemplateWrittenAsDataComesBackByItself) {
  const ParsedDataFile file = ParseDataText(R"({
    "name": "Explosion",
    "components": [
      { "type": "ParticleSystem", "loop": false, "duration": 0.1, "rateOverTime": 0,
        "startLifetime": 0.2, "bursts": [ { "time": 0, "count": 12 } ],
        "simulationSpace": "World" },
      { "type": "ParticleSystemPoolOnStopAction" }
    ]
  })",
                                            "templates/Explosion.json");
  DataErrors errors;
  // Problems found while building are gathered in errors, which the assertion below prints if no
  // template comes out.
  GameObject* node = BuildTemplate(file.doc, file.name, AssetCache::Current(), errors);
  ASSERT_NE(node, nullptr) << testing::PrintToString(errors.Lines());
  ParticleSystem& explosion = *node->GetComponent<ParticleSystem>();
  EXPECT_EQ(explosion.simulationSpace, ParticleSimulationSpace::World);

  Pool& pool = Pool::Instance();
  ParticleSystem* copy = pool.GetOrCreate(explosion);
  engine.RunFrames(1);
  EXPECT_EQ(copy->particleCount(), 12);
  // 16 frames in all make 0.32 s, beyond the 0.2 s lifetime given in the data, so the copy has
  // returned by itself.
  engine.RunFrames(15);
  EXPECT_EQ(pool.PooledCount(explosion), 1u);
  EXPECT_EQ(pool.GetOrCreate(explosion), copy);
}

}  // namespace
}  // namespace ember
