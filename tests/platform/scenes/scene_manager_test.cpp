// Scene loads: at once (single) and in the background (additive or single), completing on the
// main thread in a later frame; a scene that fails leaves the loaded ones as they were.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/data/data_test_support.h"
#include "platform/engine/debug.h"
#include "platform/scenes/scene_manager.h"
#include "platform/time/time.h"

namespace ember {
namespace {
using testdata::Flyer;

// Menu and Generator load, and Generator's Level refers to Player, which stands after it. Broken
// parses as JSON but is refused for its layer.
class SceneLoads : public testdata::AssetsFolder {
 protected:
  void SetUp() override {
    AssetsFolder::SetUp();
    Write("scenes/Menu.json",
          R"({"objects": [{"name": "Menus", "components": [{"type": "Flyer"}]}]})");
    Write("scenes/Generator.json", R"({"objects": [
      {"name": "Level", "components": [{"type": "Flyer", "target": {"ref": "../Player"}}]},
      {"name": "Player", "components": [{"type": "Flyer"}]}]})");
    Write("scenes/Broken.json", R"({"objects": [{"name": "Level", "layer": "front"}]})");
  }

  // Runs frames until the load is done (the worker may need a moment); false if it never is.
  static bool RunUntilDone(Engine& engine, const AsyncOperation& op) {
    // Bounded so that a load that never finishes fails the test instead of hanging it: 5000 rounds
    // with a pause of 1 ms come to at least 5 seconds. The pause gives the worker time and is
    // skipped once the load is done. An operation already done runs no frame at all.
    for (int i = 0; i < 5000 && !op.isDone(); ++i) {
      engine.RunFrames(1);
      if (!op.isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return op.isDone();
  }
};

TEST_F(SceneLoads, ASingleLoadReplacesTheLoadedScenesButNotTheSurvivors) {
  Engine engine;
  GameObject* old = GameObject::Create("Old");
  GameObject* keeper = GameObject::Create("Keeper");
  DontDestroyOnLoad(keeper);
  // Held through a Ref because the load destroys the object; the Ref then tests false, while the
  // raw pointer must not be used any more.
  Ref<GameObject> oldRef = old;

  SceneId menu = SceneManager::LoadScene("Menu");
  ASSERT_NE(menu, kNoScene);
  EXPECT_EQ(SceneManager::GetActiveScene(), menu);
  EXPECT_EQ(SceneManager::GetSceneByName("Menu"), menu);
  EXPECT_EQ(SceneManager::GetSceneByName("Main"), kNoScene);
  EXPECT_FALSE(oldRef);
  EXPECT_TRUE(keeper->IsAlive());
  GameObject* menus = GameObject::Find("Menus");
  ASSERT_NE(menus, nullptr);
  EXPECT_EQ(menus->scene(), menu);
  EXPECT_EQ(Flyer::awakes(), (std::vector<std::string>{"Menus@0 target=none"}));
}

TEST_F(SceneLoads, AFailedLoadLeavesEverythingAsItWasAndSaysWhy) {
  Engine engine;
  SceneId menu = SceneManager::LoadScene("Menu");
  // Starts after the good load, so the lines belong to the three failures, two for each.
  LogCapture log;
  EXPECT_EQ(SceneManager::LoadScene("Broken"), kNoScene);
  EXPECT_EQ(SceneManager::LoadScene("Nowhere"), kNoScene);
  // The path would lead back to the existing Menu.json, but the name is refused for its '/' before
  // any file matters.
  EXPECT_EQ(SceneManager::LoadScene("../scenes/Menu"), kNoScene);
  EXPECT_EQ(
      log.lines(),
      (std::vector<std::string>{
          "Could not load scene: Broken",
          "scenes/Broken.json: /objects/0/layer: expected an integer, got "
          "\"front\"",
          "Could not load scene: Nowhere", "scenes/Nowhere.json: cannot be read (no such file)",
          "Could not load scene: ../scenes/Menu",
          "scenes: \"../scenes/Menu\" is not a scene name (a file name without '/')"}));
  EXPECT_EQ(SceneManager::GetActiveScene(), menu);
  EXPECT_EQ(engine.scenes().size(), 2u);  // DontDestroyOnLoad and Menu
  EXPECT_NE(GameObject::Find("Menus"), nullptr);
  // Level is the object Broken.json describes, so nothing of the refused scene was kept.
  EXPECT_EQ(GameObject::Find("Level"), nullptr);
}

TEST_F(SceneLoads, AnAdditiveBackgroundLoadCompletesOnTheMainThreadInALaterFrame) {
  Engine engine;
  SceneId menu = SceneManager::LoadScene("Menu");
  // Moves the frame count on from 0, so that the awakes of the two scenes carry different frame
  // numbers.
  engine.RunFrames(3);
  const int askedIn = Time::frameCount();
  auto op = SceneManager::LoadSceneAsync("Generator", LoadSceneMode::Additive);
  // No frame has run since the request, so the load cannot be complete, however fast the worker
  // was.
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(GameObject::Find("Level"), nullptr);

  int completions = 0;
  // Starts at -1, so the comparison with askedIn fails if the callback is never called.
  int completedIn = -1;
  std::thread::id completedOn;
  bool builtWhenTold = false;
  Subscription completed = op->completed.Subscribe([&](AsyncOperation& done) {
    ++completions;
    completedIn = Time::frameCount();
    completedOn = std::this_thread::get_id();
    // Looks for the objects inside the callback, since finding them afterwards would not show that
    // they were built before it was called.
    builtWhenTold = done.succeeded() && GameObject::Find("Level") && GameObject::Find("Player");
  });
  ASSERT_TRUE(RunUntilDone(engine, *op));
  // Two more frames would bring out a second completion.
  engine.RunFrames(2);

  EXPECT_EQ(completions, 1);
  EXPECT_GT(completedIn, askedIn);
  EXPECT_EQ(completedOn, std::this_thread::get_id());
  EXPECT_TRUE(builtWhenTold);
  SceneId generator = op->scene();
  EXPECT_EQ(SceneManager::GetSceneByName("Generator"), generator);
  EXPECT_EQ(GameObject::Find("Level")->scene(), generator);
  EXPECT_NE(GameObject::Find("Menus"), nullptr);    // the menu stays
  EXPECT_EQ(SceneManager::GetActiveScene(), menu);  // until asked
  EXPECT_TRUE(SceneManager::SetActiveScene(generator));
  EXPECT_EQ(SceneManager::GetActiveScene(), generator);
  // Both objects are awakened in the frame in which the load completed, and Level already sees
  // Player.
  EXPECT_EQ(Flyer::awakes(),
            (std::vector<std::string>{"Menus@0 target=none",
                                      "Level@" + std::to_string(completedIn) + " target=Player",
                                      "Player@" + std::to_string(completedIn) + " target=none"}));
}

TEST_F(SceneLoads, BackgroundLoadsFinishInTheOrderAsked) {
  Engine engine;
  SceneManager::LoadScene("Menu");
  std::vector<std::string> order;
  auto broken = SceneManager::LoadSceneAsync("Broken", LoadSceneMode::Additive);
  auto generator = SceneManager::LoadSceneAsync("Generator", LoadSceneMode::Single);
  // Both subscriptions are made before the first frame runs, so no completion can be missed.
  Subscription brokenDone =
      broken->completed.Subscribe([&](AsyncOperation& op) { order.push_back(op.sceneName()); });
  Subscription generatorDone =
      generator->completed.Subscribe([&](AsyncOperation& op) { order.push_back(op.sceneName()); });
  LogCapture log;
  // Waiting for the second load is enough: loads finish in the order asked, so Broken is over by
  // then. Its failure does not hold up the one behind it.
  ASSERT_TRUE(RunUntilDone(engine, *generator));

  EXPECT_EQ(order, (std::vector<std::string>{"Broken", "Generator"}));
  EXPECT_FALSE(broken->succeeded());
  EXPECT_EQ(broken->errors(),
            (std::vector<std::string>{
                "scenes/Broken.json: /objects/0/layer: expected an integer, got \"front\""}));
  EXPECT_EQ(log.lines().front(), "Could not load scene: Broken");
  // The single load replaced the menu and became the active scene.
  EXPECT_TRUE(generator->succeeded());
  EXPECT_EQ(SceneManager::GetActiveScene(), generator->scene());
  EXPECT_EQ(GameObject::Find("Menus"), nullptr);
  EXPECT_NE(GameObject::Find("Player"), nullptr);
}

TEST_F(SceneLoads, AnEngineMayEndWhileALoadIsUnderway) {
  // Declared outside the block so that the operation outlives the engine.
  auto op = std::make_shared<AsyncOperation>();
  {
    Engine engine;
    // No frame runs before the closing brace destroys the engine, so the load can never complete,
    // and the operation has to stay not done.
    op = SceneManager::LoadSceneAsync("Generator", LoadSceneMode::Additive);
  }
  EXPECT_FALSE(op->isDone());
}

}  // namespace
}  // namespace ember
