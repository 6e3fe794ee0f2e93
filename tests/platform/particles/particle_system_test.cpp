// Particle systems: emission by rate and bursts, cycles, particle data over life, and the stop
// that comes once the system has stopped and its last particle is gone.
#include "platform/particles/particle_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/math/random.h"

namespace ember {
namespace {

// Counts stop notices. It sits on the same object as the particle system and hears them through
// the listener interface.
class StopRecorder final : public Component, public ParticleSystemStopListener {
  EMBER_COMPONENT(StopRecorder)
  int stops = 0;
  void OnParticleSystemStopped() override { ++stops; }
};

class ParticleSystemTest : public ::testing::Test {
 protected:
  // Made on an inactive object so that settings are in place before it starts playing.
  ParticleSystem& Make(bool activate = true) {
    GameObject* go = GameObject::Create("Effect");
    go->SetActive(false);
    ParticleSystem* ps = go->AddComponent<ParticleSystem>();
    // No emission by rate unless a test asks for it, and a lifetime longer than most tests run, so
    // that counts change only through what the test sets up.
    ps->rateOverTime = 0;
    ps->startLifetime = 10;
    // Each call of Make replaces this pointer, so it refers to the recorder of the latest system
    // only.
    recorder = go->AddComponent<StopRecorder>();
    // Runs after the defaults above so that a test can override them, and before activation, which
    // starts a system that plays on awake.
    configure(*ps);
    if (activate) go->SetActive(true);
    return *ps;
  }
  // Set this before calling Make; changing it later has no effect on a system already made.
  std::function<void(ParticleSystem&)> configure = [](ParticleSystem&) {};
  StopRecorder* recorder = nullptr;
  Engine engine;
};

// A rate of 10 gives 10 particles after one second and 20 after two, as none dies within the
// lifetime of 10 s. The tolerance of one allows for emission falling on either side of a step.
TEST_F(ParticleSystemTest, RateEmitsThatManyParticlesPerSecond) {
  configure = [](ParticleSystem& ps) { ps.rateOverTime = 10; };
  ParticleSystem& ps = Make();
  engine.RunFor(1.0);
  EXPECT_NEAR(ps.particleCount(), 10, 1);
  engine.RunFor(1.0);
  EXPECT_NEAR(ps.particleCount(), 20, 1);
}

// The bursts of the first cycle come at 0 and 0.55 s, those of the second at 1 and 1.55 s. The
// total therefore goes 3, 7, 10, 14.
TEST_F(ParticleSystemTest, BurstsFireOncePerCycleAtTheirTime) {
  configure = [](ParticleSystem& ps) {
    ps.duration = 1;
    ps.bursts = {ParticleBurst{0, 3}, ParticleBurst{0.55f, 4}};
  };
  ParticleSystem& ps = Make();
  engine.RunFrames(1);
  EXPECT_EQ(ps.particleCount(), 3);
  engine.RunFrames(26);  // 0.54 s
  EXPECT_EQ(ps.particleCount(), 3);
  engine.RunFrames(2);
  EXPECT_EQ(ps.particleCount(), 7);
  engine.RunFrames(23);  // 1.02 s: into the second cycle
  EXPECT_EQ(ps.particleCount(), 10);
  engine.RunFrames(30);
  EXPECT_EQ(ps.particleCount(), 14);
}

TEST_F(ParticleSystemTest, StartDelayHoldsBackTheFirstBurst) {
  configure = [](ParticleSystem& ps) {
    ps.startDelay = 0.1f;
    ps.bursts = {ParticleBurst{0, 2}};
  };
  ParticleSystem& ps = Make();
  engine.RunFrames(4);
  EXPECT_EQ(ps.particleCount(), 0);
  engine.RunFrames(2);
  EXPECT_EQ(ps.particleCount(), 2);
}

TEST_F(ParticleSystemTest, OneShotPlaysUntilItsLastParticleDiesThenStopsOnce) {
  configure = [](ParticleSystem& ps) {
    ps.loop = false;
    ps.duration = 0.1f;
    ps.startLifetime = 0.5f;
    ps.rateOverTime = 100;
    ps.stopAction = ParticleSystemStopAction::Callback;
  };
  ParticleSystem& ps = Make();
  engine.RunFrames(6);  // 0.12 s: the cycle is over
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isPlaying());
  const int emitted = ps.particleCount();
  EXPECT_NEAR(emitted, 10, 1);
  engine.RunFrames(10);
  EXPECT_EQ(ps.particleCount(), emitted);  // no new ones
  EXPECT_EQ(recorder->stops, 0);
  engine.RunFrames(20);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_EQ(recorder->stops, 1);
  // More frames with no particles left show that the stop is reported once and not on each empty
  // step.
  engine.RunFrames(20);
  EXPECT_EQ(recorder->stops, 1);
}

// Each cycle of 0.2 s has one particle that lives 0.05 s, so the system is empty for most of it.
// An empty system must not be taken for a finished one while it loops, which it does by default.
TEST_F(ParticleSystemTest, LoopingSystemNeverStopsByItself) {
  configure = [](ParticleSystem& ps) {
    ps.duration = 0.2f;
    ps.startLifetime = 0.05f;
    ps.bursts = {ParticleBurst{0, 1}};
    ps.stopAction = ParticleSystemStopAction::Callback;
  };
  ParticleSystem& ps = Make();
  engine.RunFor(2.0);  // many gaps with no live particle
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_EQ(recorder->stops, 0);
}

// Unlike a one-shot that runs out, a system stopped by hand is no longer playing even while
// particles are alive. Stopped at about 0.1 s, it still has young ones at 0.2 s; by 0.4 s all have
// passed their lifetime of 0.2 s and the notice has come.
TEST_F(ParticleSystemTest, StopEndsPlayingAtOnceAndReportsWhenTheParticlesAreGone) {
  configure = [](ParticleSystem& ps) {
    ps.startLifetime = 0.2f;
    ps.rateOverTime = 50;
    ps.stopAction = ParticleSystemStopAction::Callback;
  };
  ParticleSystem& ps = Make();
  engine.RunFrames(5);
  ps.Stop();
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_GT(ps.particleCount(), 0);
  EXPECT_EQ(recorder->stops, 0);  // never from inside Stop
  engine.RunFrames(5);
  EXPECT_EQ(recorder->stops, 0);
  engine.RunFrames(10);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_EQ(recorder->stops, 1);
}

TEST_F(ParticleSystemTest, StopAndClearReportsInTheNextStep) {
  configure = [](ParticleSystem& ps) {
    ps.rateOverTime = 50;
    ps.stopAction = ParticleSystemStopAction::Callback;
  };
  ParticleSystem& ps = Make();
  engine.RunFrames(5);
  ps.Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps.particleCount(), 0);
  // Although nothing is left to wait for, the notice is held for the next step, so a listener is
  // not called from inside Stop.
  EXPECT_EQ(recorder->stops, 0);
  engine.RunFrames(1);
  EXPECT_EQ(recorder->stops, 1);
}

TEST_F(ParticleSystemTest, EachStopActionDoesItsOwnThing) {
  struct Case {
    ParticleSystemStopAction action;
    bool activeAfter;
    bool aliveAfter;
    int stopsHeard;
  };
  // In the Destroy row the object and its recorder are both gone, so only aliveAfter is checked
  // there; the guards below skip the other two values.
  const Case cases[] = {
      {ParticleSystemStopAction::None, true, true, 0},
      {ParticleSystemStopAction::Disable, false, true, 0},
      {ParticleSystemStopAction::Destroy, false, false, 0},
      {ParticleSystemStopAction::Callback, true, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.action));
    configure = [&](ParticleSystem& ps) {
      ps.loop = false;
      ps.duration = 0.05f;
      ps.startLifetime = 0.1f;
      ps.bursts = {ParticleBurst{0, 2}};
      ps.stopAction = c.action;
    };
    // Held as Refs because the Destroy action frees the object and the recorder; the raw recorder
    // pointer would then dangle.
    Ref<GameObject> go = Make().gameObject();
    Ref<StopRecorder> heard = recorder;
    // The two particles are born at the start and die at 0.1 s, after the cycle of 0.05 s has
    // ended. Fifteen frames (0.3 s) leave room for the stop action and for a destroy at the end of
    // the frame.
    engine.RunFrames(15);
    EXPECT_EQ(static_cast<bool>(go), c.aliveAfter);
    if (go) {
      EXPECT_EQ(go->activeSelf(), c.activeAfter);
    }
    if (heard) {
      EXPECT_EQ(heard->stops, c.stopsHeard);
    }
  }
}

// Emit works on a system that is not playing, and its particles age and die as usual. The stop
// action belongs to a system that has played, so here nothing is reported when the last one goes.
TEST_F(ParticleSystemTest, ParticlesEmittedWithoutPlayingOweNoStop) {
  configure = [](ParticleSystem& ps) {
    ps.playOnAwake = false;
    ps.startLifetime = 0.1f;
    ps.stopAction = ParticleSystemStopAction::Callback;
  };
  ParticleSystem& ps = Make();
  ps.Emit(4);
  EXPECT_EQ(ps.particleCount(), 4);
  EXPECT_FALSE(ps.isPlaying());
  engine.RunFrames(10);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_EQ(recorder->stops, 0);
}

TEST_F(ParticleSystemTest, ReenablingRestartsAPlayOnAwakeSystemFromTheStart) {
  configure = [](ParticleSystem& ps) {
    ps.loop = false;
    ps.duration = 0.05f;
    ps.startLifetime = 0.1f;
    ps.bursts = {ParticleBurst{0, 3}};
    ps.stopAction = ParticleSystemStopAction::Disable;
  };
  ParticleSystem& ps = Make();
  engine.RunFrames(15);
  ASSERT_FALSE(ps.gameObject()->activeSelf());
  ps.gameObject()->SetActive(true);
  EXPECT_TRUE(ps.isPlaying());
  engine.RunFrames(1);
  // The burst sits at time 0, so three new particles prove that the clock went back to the start;
  // had it carried on past the cycle's end, there would be none.
  EXPECT_EQ(ps.particleCount(), 3);
}

TEST_F(ParticleSystemTest, GameTimeDrivesTheSimulationSoAPauseFreezesIt) {
  configure = [](ParticleSystem& ps) {
    ps.rateOverTime = 50;
    ps.startLifetime = 0.2f;
  };
  ParticleSystem& ps = Make();
  engine.RunFrames(5);
  const int before = ps.particleCount();
  const float oldest = ps.particles().front().age;
  // At scale 0 the game clock stands still. Fifty frames would otherwise be a second, five times
  // the lifetime, and every particle counted before would have been replaced.
  Time::SetTimeScale(0);
  engine.RunFrames(50);
  EXPECT_EQ(ps.particleCount(), before);
  EXPECT_EQ(ps.particles().front().age, oldest);
}

// At a quarter of its life a particle has 0.75 of the way left on a ramp from 1 to 0: size 2 *
// 0.75 = 1.5 and alpha 1 * 0.75 = 0.75. The ramp multiplies the start colour, so green stays 0.5 *
// 1.
TEST_F(ParticleSystemTest, SizeAndColourFollowTheirOverLifeRamps) {
  configure = [](ParticleSystem& ps) {
    ps.playOnAwake = false;
    ps.startLifetime = 1;
    ps.startSize = 2;
    ps.startColor = Color(1, 0.5f, 0, 1);
    ps.sizeOverLifetimeStart = 1;
    ps.sizeOverLifetimeEnd = 0;
    ps.colorOverLifetimeStart = Color(1, 1, 1, 1);
    ps.colorOverLifetimeEnd = Color(1, 1, 1, 0);
  };
  ParticleSystem& ps = Make();
  ps.Emit(1);
  EXPECT_FLOAT_EQ(ps.particles()[0].size, 2);
  // Steps this system directly by the given time, without running the engine.
  ps.Simulate(0.25f);
  const Particle& p = ps.particles()[0];
  EXPECT_FLOAT_EQ(p.normalizedAge(), 0.25f);
  EXPECT_FLOAT_EQ(p.size, 1.5f);
  EXPECT_FLOAT_EQ(p.color.g, 0.5f);
  EXPECT_FLOAT_EQ(p.color.a, 0.75f);
}

TEST_F(ParticleSystemTest, ParticlesMoveUpTheConeAndFallWithGravity) {
  configure = [](ParticleSystem& ps) {
    ps.playOnAwake = false;
    ps.shapeAngle = 0;
    ps.startSpeed = 2;
    ps.gravityModifier = 1;
  };
  ParticleSystem& ps = Make();
  ps.Emit(1);
  ps.Simulate(0.1f);
  const Particle& p = ps.particles()[0];
  // Gravity takes 9.81 * 0.1 = 0.981 off the starting speed of 2, leaving 1.019. With a shape
  // angle of 0 there is no sideways part.
  EXPECT_NEAR(p.velocity.y, 2 - 0.981f, 1e-4f);
  EXPECT_NEAR(p.position.x, 0, 1e-5f);
  EXPECT_GT(p.position.y, 0);
}

TEST_F(ParticleSystemTest, SimulationSpaceDecidesWhetherParticlesFollowTheObject) {
  for (auto space : {ParticleSimulationSpace::Local, ParticleSimulationSpace::World}) {
    configure = [&](ParticleSystem& ps) {
      ps.playOnAwake = false;
      // With no speed of their own, particles can only appear to move because the object does.
      // Emitted at x = 3 before the object goes to 5, a local one is seen at 5 and a world one
      // stays at 3.
      ps.startSpeed = 0;
      ps.simulationSpace = space;
    };
    ParticleSystem& ps = Make();
    ps.transform().SetPosition({3, 1, 0});
    ps.Emit(1);
    ps.transform().SetPosition({5, 1, 0});
    const Vector3 seen = ps.WorldPosition(ps.particles()[0]);
    EXPECT_FLOAT_EQ(seen.x, space == ParticleSimulationSpace::Local ? 5.0f : 3.0f);
  }
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmission) {
  configure = [](ParticleSystem& ps) {
    ps.playOnAwake = false;
    ps.maxParticles = 5;
  };
  ParticleSystem& ps = Make();
  // Emission beyond the cap is dropped: of the 9 asked for, 5 are made.
  ps.Emit(9);
  EXPECT_EQ(ps.particleCount(), 5);
}

TEST_F(ParticleSystemTest, EffectsNeverDrawFromTheGamesRandomSequence) {
  configure = [](ParticleSystem& ps) {
    ps.playOnAwake = false;
    // A fixed seed gives both systems the same sequence of their own, so particle by particle they
    // must match.
    ps.randomSeed = 42;
    ps.shapeAngle = 30;
    ps.shapeRadius = 1;
  };
  Random::InitState(7);
  const Random::State before = Random::state();
  ParticleSystem& a = Make();
  ParticleSystem& b = Make();
  a.Emit(20);
  b.Emit(20);
  const Random::State after = Random::state();
  // Compares the whole generator state, so even one number drawn from the game's sequence by
  // either system would show.
  EXPECT_TRUE(std::equal(std::begin(before.s), std::end(before.s), std::begin(after.s)));
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
    EXPECT_EQ(a.particles()[i].velocity, b.particles()[i].velocity);
  }
  // Guards the loop above: if nothing were random, all particles would be alike and the comparison
  // would prove nothing.
  EXPECT_NE(a.particles()[0].position, a.particles()[1].position);
}

}  // namespace
}  // namespace ember
