// Every engine is a clean world: what one engine's clocks, input, screen, settings, debug lines
// and random generator were left at is never seen by the next, and the accessors refuse to run
// with no engine at all.
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/math/random.h"
#include "platform/render/debug_draw.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_settings.h"
#include "platform/render/screen.h"

namespace ember {
namespace {

// Compares the four state words one by one and stops at the first that differs.
bool SameState(const Random::State& a, const Random::State& b) {
  for (int i = 0; i < 4; ++i)
    if (a.s[i] != b.s[i]) return false;
  return true;
}

// One row of the table below. `change` gets the engine it dirties, while `expectFresh` takes none,
// since the static accessors reach whichever engine exists at that moment.
struct LeftoverCase {
  const char* name;
  std::function<void(Engine&)> change;  // done in the first engine
  std::function<void()> expectFresh;    // checked in the engine made after it
};

TEST(EngineStateTest, ANewEngineSeesNothingThePreviousOneChanged) {
  // Declared outside the engines because the cases capture `input` and `painted` by reference, so
  // both outlive every engine that uses them.
  ScriptedInput input;
  int painted = 0;
  const LeftoverCase cases[] = {
      {"clocks",
       [](Engine& e) {
         Time::SetTimeScale(0.5f);
         Time::SetFixedDeltaTime(0.01f);
         // Frames have to run here: with none, the clocks would still stand at zero and the zero
         // checks below would pass whatever was carried over.
         e.RunFrames(10);
       },
       [] {
         EXPECT_EQ(Time::time(), 0);
         EXPECT_EQ(Time::unscaledTime(), 0);
         EXPECT_EQ(Time::frameCount(), 0);
         EXPECT_EQ(Time::timeScale(), 1);
         EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
         EXPECT_FALSE(Time::inFixedTimeStep());
       }},
      {"input",
       [&input](Engine& e) {
         input.SetKey(KeyCode::Space, true);
         input.SetMouseButton0(true);
         input.SetTouchCount(2);
         input.SetMousePosition({30, 40});
         e.SetInputSource(&input);
         // The frame runs while the source is attached, with key, button, touches and mouse
         // position all away from their defaults. The source is detached afterwards, so what the
         // next engine reads cannot come from it.
         e.RunFrames(1);
         e.SetInputSource(nullptr);
       },
       [] {
         EXPECT_FALSE(Input::GetKey(KeyCode::Space));
         EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
         EXPECT_FALSE(Input::GetMouseButton(0));
         EXPECT_FALSE(Input::GetMouseButtonUp(0));
         EXPECT_EQ(Input::touchCount(), 0);
         EXPECT_EQ(Input::mousePosition(), (Vector2{0, 0}));
       }},
      {"screen",
       [](Engine&) {
         Screen::SetSize(640, 480);
         Screen::SetFullScreen(true);
       },
       [] {
         EXPECT_EQ(Screen::width(), 1280);
         EXPECT_EQ(Screen::height(), 720);
         EXPECT_FALSE(Screen::fullScreen());
       }},
      {"quality",
       [](Engine&) {
         // Levels are looked up by name, so the test does not depend on their order in the list.
         QualitySettings::SetQualityLevel(QualitySettings::IndexOf("Low"));
         QualitySettings::SetVSyncCount(0);
       },
       [] {
         EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::IndexOf("Ultra"));
         EXPECT_EQ(QualitySettings::vSyncCount(), 1);
       }},
      {"render settings",
       [](Engine&) {
         RenderSettings::SetAmbientLight({1, 0, 0, 1});
         RenderSettings::SetLightingEnabled(false);
       },
       [] {
         EXPECT_EQ(RenderSettings::ambientLight(), (Color{0.2f, 0.24f, 0.36f, 1}));
         EXPECT_TRUE(RenderSettings::lightingEnabled());
       }},
      {"debug draw",
       [&painted](Engine&) {
         DebugDraw::SetVisible(true);
         DebugDraw::Line({0, 0}, {1, 1}, Color::white());
         DebugDraw::AddPainter([&painted] { ++painted; });
       },
       [&painted] {
         EXPECT_FALSE(DebugDraw::visible());
         EXPECT_TRUE(DebugDraw::lines().empty());
         // Made visible first, so that being hidden cannot be the reason `painted` stays at 0.
         DebugDraw::SetVisible(true);
         DebugDraw::RunPainters();
         EXPECT_EQ(painted, 0) << "a painter of the old engine ran in the new one";
       }},
      {"random",
       [](Engine&) {
         Random::InitState(99);
         // Drawing one number after seeding moves the state on from where the seed alone put it.
         Random::NextUInt();
       },
       [] { EXPECT_TRUE(SameState(Random::state(), Random::kDefaultState)); }},
  };
  for (const LeftoverCase& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // The inner scope destroys this engine before `second` is made, so the two never exist
      // together.
      Engine first;
      c.change(first);
    }
    // No frame runs in this engine before the checks, so they read the state it was constructed
    // with. It is gone before the next case starts.
    Engine second;
    c.expectFresh();
  }
}

TEST(EngineStateTest, EachEngineDrawsTheSameRandomNumbersFromTheStart) {
  std::uint32_t first[3], second[3];
  {
    Engine engine;
    // Neither engine is seeded, so the two runs agree only if both start from the same state.
    for (auto& n : first) n = Random::NextUInt();
  }
  {
    Engine engine;
    for (auto& n : second) n = Random::NextUInt();
  }
  for (int i = 0; i < 3; ++i) EXPECT_EQ(first[i], second[i]) << i;
  {
    Engine engine;  // and a seed given to one engine is its own
    Random::InitState(5);
    // Reuses `first[0]` to carry the number drawn after seed 5 over to the next engine, where the
    // same seed must give it again.
    first[0] = Random::NextUInt();
  }
  Engine engine;
  Random::InitState(5);
  EXPECT_EQ(Random::NextUInt(), first[0]);
}

TEST(EngineStateDeathTest, TheAccessorsStopTheProgramWithNoEngine) {
  // An engine left alive would let the calls below succeed, so the test gives up at once if there
  // is one.
  ASSERT_FALSE(Engine::Exists());
  const std::pair<const char*, std::function<void()>> accessors[] = {
      {"Time", [] { (void)Time::deltaTime(); }},
      {"Input", [] { (void)Input::GetKey(KeyCode::Space); }},
      {"Screen", [] { (void)Screen::width(); }},
      {"QualitySettings", [] { QualitySettings::SetQualityLevel(1); }},
      {"RenderSettings", [] { (void)RenderSettings::lightingEnabled(); }},
      {"DebugDraw", [] { DebugDraw::Toggle(); }},
      {"Random", [] { Random::InitState(1); }},
  };
  // Each call runs in a child process, so its death does not end the test and the loop goes on to
  // the next accessor. The text must appear in what the child writes to stderr.
  for (const auto& [name, call] : accessors)
    EXPECT_DEATH(call(), "used while no Engine exists") << name;
}

}  // namespace
}  // namespace ember
