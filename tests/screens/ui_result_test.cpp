// The result screen from its template: the title, distance and record lines (the record stored
// only when beaten), the cost of the fire and the item it compares with, clearing, and the
// continue button with and without the menu.
#include "screens/ui_result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fire/fire_system.h"
#include "fire/fire_wall.h"
#include "flow/game_session.h"
#include "flow/level.h"
#include "platform/controls/button.h"
#include "platform/engine/debug.h"
#include "platform/math/random.h"
#include "platform/physics/collider2d.h"
#include "screens/screens_fixture.h"

namespace ember::screens_test {
namespace {

// Checks the result screen by driving SetResult and ClearResult, then reading back the texts under
// its panel, the view's visibility and the session state. Tests that need a known cost comparison
// first swap in a price table of their own, because the item is drawn at random. The highscore,
// the game state and the random seed are reached through statics, so the tests set the record or
// seed they depend on just before the call. The last tests light a real fire in a level and follow
// the continue button, first without a menu and then, in a second fixture, with one.
class ResultTest : public ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    BuildBare();
  }
  // Replaces the designers' table with these items.
  void Table(std::vector<std::unique_ptr<PriceTableItem>>& items) {
    // The table gets plain pointers while the caller's vector keeps ownership, so that vector has
    // to stay alive for as long as the screen may read the table.
    result()->priceTable.clear();
    for (auto& item : items) result()->priceTable.emplace_back(item.get());
  }
  // An empty singular is allowed: the line for exactly one then falls back to the plural name.
  static std::unique_ptr<PriceTableItem> Item(std::string name, std::string singular, float price) {
    auto item = std::make_unique<PriceTableItem>();
    item->Name = std::move(name);
    item->NameInSingular = std::move(singular);
    item->CostInSEK = price;
    return item;
  }
  // Takes a name relative to the panel, so "Cost" reads the text at Panel/Cost of the Result
  // screen.
  std::string Line(const char* name) const {
    return TextOf("Result", std::string("Panel/") + name);
  }
  View& view() const { return *Screen("Result")->GetComponent<View>(); }
};

TEST_F(ResultTest, ItStartsHiddenWithEmptyLinesAndEveryItemOfThePriceList) {
  EXPECT_FALSE(Screen("Result")->activeSelf());
  for (const char* line : {"Cost", "CostItem", "Distance"}) EXPECT_EQ(Line(line), "") << line;
  UIResult& r = *result();
  // An assertion rather than an expectation, since the lines after it have no meaning on a screen
  // whose references are not wired.
  ASSERT_TRUE(r.Highscore && r.Cost && r.CostItem && r.Distance && r.Title);
  ASSERT_EQ(r.priceTable.size(), 17u);
  for (const Ref<PriceTableItem>& item : r.priceTable) {
    ASSERT_TRUE(item);
    EXPECT_GT(item->CostInSEK, 0) << item->Name;
  }
}

// The cost is 50 000 000 kr plus 16 200 kr for each burning tile: 3 tiles give 50 048 600. The
// item count is that total divided by the price and truncated: 50 016 200 / 40 500 is about
// 1234.96 and shows as 1.234.
TEST_F(ResultTest, TheLinesForTheBurningTiles) {
  std::vector<std::unique_ptr<PriceTableItem>> items;
  struct Case {
    float fires;
    const char* name;
    const char* singular;
    float price;
    const char* cost;
    const char* item;
  } cases[] = {
      {1, "villor", "villa", 4'000'000, "Förstörelse: 50.016.200 kr",
       "Vilket motsvarar ca 12 villor"},
      {3, "soffor", "soffa", 250'000, "Förstörelse: 50.048.600 kr",
       "Vilket motsvarar ca 200 soffor"},
      // Exactly one: the singular name, or the plural when there is none.
      {1, "skolor", "skola", 50'016'200, "Förstörelse: 50.016.200 kr",
       "Vilket motsvarar ca 1 skola"},
      {1, "kaffe", "", 50'016'200, "Förstörelse: 50.016.200 kr", "Vilket motsvarar ca 1 kaffe"},
      {1, "cyklar", "cykel", 40'500, "Förstörelse: 50.016.200 kr",
       "Vilket motsvarar ca 1.234 cyklar"},
      // 50 016 200 / 16 672 067 is 2.99999994: divided in doubles it truncates to 2; a float
      // quotient would round up to 3 first.
      {1, "idrottshallar", "idrottshall", 16'672'067, "Förstörelse: 50.016.200 kr",
       "Vilket motsvarar ca 2 idrottshallar"},
  };
  for (const Case& c : cases) {
    items.clear();
    items.push_back(Item(c.name, c.singular, c.price));
    // With a single item in the table every draw gives that item, so the line is predictable even
    // when the tiles alone cannot pay for it.
    Table(items);
    result()->SetResult(true, 30, c.fires, 10, 0);
    EXPECT_EQ(Line("Cost"), c.cost) << c.name;
    EXPECT_EQ(Line("CostItem"), c.item) << c.name;
  }
}

TEST_F(ResultTest, WithoutBurningTilesTheCostLineAsksAndTheItemLineStays) {
  std::vector<std::unique_ptr<PriceTableItem>> items;
  items.push_back(Item("soffor", "soffa", 250'000));
  Table(items);
  result()->SetResult(false, 5, 0, 3, 0);
  EXPECT_EQ(Line("Cost"), "Hur gick det där till?");
  EXPECT_EQ(Line("CostItem"), "");  // as it was after creation
  // Three tiles fill the item line with 50 048 600 / 250 000, truncated to 200. The zero-tile
  // result after it must replace the cost line but leave this one alone.
  result()->SetResult(false, 5, 3, 3, 0);
  result()->SetResult(false, 5, 0, 3, 0);
  EXPECT_EQ(Line("Cost"), "Hur gick det där till?");
  EXPECT_EQ(Line("CostItem"), "Vilket motsvarar ca 200 soffor");
}

// The draws of Random::Range(0, count) a fresh seed gives.
std::vector<int> Draws(int count, int n) {
  // Reseeding makes the sequence repeatable: a test that seeds with 99 again and then calls
  // SetResult sees the same draws as this list.
  Random::InitState(99);
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(Random::Range(0, count));
  return out;
}

TEST_F(ResultTest, AnItemTheTilesCannotPayForIsDrawnTenTimesAndTheTenthKept) {
  std::vector<std::unique_ptr<PriceTableItem>> items;
  items.push_back(Item("villor", "villa", 4'000'000));
  items.push_back(Item("bilar", "bil", 250'000));
  items.push_back(Item("sommarstugor", "sommarstuga", 1'500'000));
  Table(items);
  // Eleven draws: index 9 is the tenth and last one SetResult may make, and index 10 is the one
  // that must come next if it made no more.
  std::vector<int> draws = Draws(3, 11);
  // Draws has moved the generator on, so it is put back to the start before the screen draws from
  // it.
  Random::InitState(99);
  result()->SetResult(true, 1, 3, 1, 0);  // 48 600 kr of tiles pays for none of them
  EXPECT_EQ(result()->Unit(), items[static_cast<size_t>(draws[9])].get());
  EXPECT_EQ(Random::Range(0, 3), draws[10]);  // exactly ten draws were made
}

TEST_F(ResultTest, TheDrawStopsAtTheFirstItemTheTilesPayFor) {
  std::vector<std::unique_ptr<PriceTableItem>> items;
  items.push_back(Item("villor", "villa", 4'000'000));
  items.push_back(Item("pizzor", "pizza", 120));
  Table(items);
  std::vector<int> draws = Draws(2, 11);
  int expected = 0;
  while (draws[static_cast<size_t>(expected)] != 1) ++expected;  // the first pizza
  // The pizza has to turn up within the ten draws allowed, or the tenth item would be kept
  // instead. It also keeps expected + 1 at 10 or less, inside the eleven draws.
  ASSERT_LT(expected, 10);
  Random::InitState(99);
  result()->SetResult(true, 1, 3, 1, 0);
  EXPECT_EQ(result()->Unit(), items[1].get());
  // Finding the pizza at index expected uses up expected + 1 draws, so the next value shows that
  // drawing stopped there.
  EXPECT_EQ(Random::Range(0, 2), draws[static_cast<size_t>(expected) + 1]);
}

// The record is compared and stored unrounded, and only the texts are rounded: 152.5 is kept as it
// is and shown as 153. Equalling the record does not beat it, while 0.2 beats 0 although both
// lines then read 0 meter.
TEST_F(ResultTest, TheRecordIsStoredOnlyWhenBeatenAndABeatenOneIsSaid) {
  GameSession& session = GameSession::Instance();
  struct Case {
    float stored, distance;
    bool success;
    float storedAfter;
    const char* title;
    const char* record;
    const char* distanceLine;
    bool saysNewRecord;
  } cases[] = {
      {100, 100, true, 100, "Resultat", "Rekord: 100 meter", "100 meter", false},
      {100, 152.5f, false, 152.5f, "Game Over", "Rekord: 153 meter", "153 meter", true},
      {152.5f, 40.4f, true, 152.5f, "Resultat", "Rekord: 153 meter", "40 meter", false},
      {0, 0.2f, false, 0.2f, "Game Over", "Rekord: 0 meter", "0 meter", true},
  };
  for (const Case& c : cases) {
    // Each case sets its own stored record, so none depends on what the case before it left. The
    // new record sign does carry over, which lets the third case prove that it is switched off
    // again.
    session.SetHighscore(c.stored);
    result()->SetResult(c.success, 10, 2, c.distance, 3);
    EXPECT_FLOAT_EQ(session.GetHighscore(), c.storedAfter) << c.distance;
    EXPECT_EQ(Line("Title"), c.title) << c.distance;
    EXPECT_EQ(Line("Highscore"), c.record) << c.distance;
    EXPECT_EQ(Line("Distance"), c.distanceLine) << c.distance;
    EXPECT_EQ(result()->NewRecord->activeSelf(), c.saysNewRecord) << c.distance;
    EXPECT_EQ(result()->Matchboxes->text, "Tändsticksaskar: 3") << c.distance;
  }
  // Emptied at once, the screen no longer says it.
  result()->ClearResult(true);
  EXPECT_FALSE(result()->NewRecord->activeSelf());
}

TEST_F(ResultTest, ASetResultShowsTheScreenAndLogsIt) {
  // The capture has to exist before the call whose log line is looked for.
  LogCapture log;
  result()->SetResult(true, 10, 2, 50, 0);
  EXPECT_TRUE(Screen("Result")->activeSelf());
  EXPECT_TRUE(view().wantedVisibility());
  std::vector<std::string> lines = log.lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "SetResult"), lines.end());
}

TEST_F(ResultTest, ClearingFadesOutOrEmptiesTheFiguresAtOnce) {
  result()->SetResult(true, 10, 3, 50, 0);
  // Gives the show time to finish, so that the clear below starts from a settled screen.
  engine.RunFor(0.5);
  const std::vector<std::string> names{"Title", "Highscore", "Distance", "Cost", "CostItem"};
  std::vector<std::string> before;
  for (const std::string& n : names) before.push_back(Line(n.c_str()));

  result()->ClearResult(false);
  EXPECT_FALSE(view().wantedVisibility());
  EXPECT_TRUE(Screen("Result")->activeSelf());  // leaving with its transitions
  engine.RunFor(0.5);
  EXPECT_FALSE(Screen("Result")->activeSelf());
  // A clear that fades keeps its texts, so the figures do not go blank while the screen is still
  // in sight.
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(Line(names[i].c_str()), before[i]);

  result()->SetResult(true, 10, 3, 50, 0);
  result()->ClearResult(true);
  EXPECT_FALSE(Screen("Result")->activeSelf());
  // The instant clear empties only the three figures of the round; title and record stay. The
  // record line matches the earlier one because a second run of 50 cannot beat a record that is
  // already at least 50.
  EXPECT_EQ(Line("Title"), before[0]);
  EXPECT_EQ(Line("Highscore"), before[1]);
  for (const char* n : {"Distance", "Cost", "CostItem"}) EXPECT_EQ(Line(n), "") << n;
}

// Continue without a menu: the fire stops and the next round begins in place.
TEST_F(ResultTest, ContinueWithoutAMenuRestartsTheRound) {
  Level* level = GameObject::Create("Level")->AddComponent<Level>();
  GameObject* grid = GameObject::Create("FireSystem");
  FireSystem* fire = grid->AddComponent<FireSystem>();
  // Bit 10 of the mask matches layer 10 given to the desk below, which makes the desk something
  // the fire can burn.
  fire->layerMask = 1 << 10;
  GameObject* desk = GameObject::Create("Desk");
  desk->layer = 10;
  desk->transform().SetPosition({3, 0});
  desk->AddComponent<BoxCollider2D>()->SetSize({2, 2});
  engine.RunFrames(1);
  fire->SpawnFire(Vector3{3, 0, 0});
  // The test never creates a wall itself; it looks up the one belonging to the grid's scene and
  // checks it before use.
  FireWall* wall = FireWall::InstanceIn(grid->scene());
  ASSERT_NE(wall, nullptr);
  ASSERT_GT(fire->GetFireCount(), 0);
  ASSERT_TRUE(wall->IsOnFire());
  level->Finish(true);
  ASSERT_EQ(GameSession::Instance().state(), GameState::Result);
  // Without a menu the round cannot find the screen; shown by hand, its button works.
  result()->SetResult(true, 1, 1, 1, 0);

  // Capturing starts only now, so the single click and the restart line counted below come from
  // the button press.
  LogCapture log;
  Screen("Result")
      ->transform()
      .Find("Panel/Continue")
      ->gameObject()
      ->GetComponent<Button>()
      ->Press();
  EXPECT_EQ(Plays(log, "Click"), 1);
  EXPECT_EQ(fire->GetFireCount(), 0);
  EXPECT_FALSE(fire->Running());
  EXPECT_FALSE(wall->IsOnFire());
  EXPECT_EQ(GameSession::Instance().state(), GameState::WaitingToPlay);
  std::vector<std::string> lines = log.lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "********** Restart"), lines.end());
}

// No level exists here, so there is no round to restart: the click still sounds and the session
// state stays untouched.
TEST_F(ResultTest, ContinueWithoutAnyRoundOnlyClicks) {
  LogCapture log;
  result()->ContinueButtonClicked();
  EXPECT_EQ(Plays(log, "Click"), 1);
  EXPECT_EQ(GameSession::Instance().state(), GameState::Uninitialized);
}

// The same screens built with the menu, so that continuing leads to the main menu instead of
// restarting in place.
class ResultMenuTest : public ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    BuildMenu();
  }
};

// Continue with a menu: the fire stops, the wall goes back to wait at its start (the main menu
// runs no round that would put it there) and the burnt school shows.
TEST_F(ResultMenuTest, ContinueWithAMenuGoesToTheMainMenu) {
  Level* level = GameObject::Create("Level")->AddComponent<Level>();
  GameObject* grid = GameObject::Create("FireSystem");
  FireSystem* fire = grid->AddComponent<FireSystem>();
  fire->layerMask = 1 << 10;
  GameObject* desk = GameObject::Create("Desk");
  desk->layer = 10;
  desk->transform().SetPosition({3, 0});
  desk->AddComponent<BoxCollider2D>()->SetSize({2, 2});
  engine.RunFrames(1);
  // The round has to be started and playing before time runs, so that the wall leaves its waiting
  // place.
  level->StartRound();
  GameSession::Instance().SetState(GameState::Playing);
  fire->SpawnFire(Vector3{3, 0, 0});
  FireWall* wall = FireWall::InstanceIn(grid->scene());
  ASSERT_NE(wall, nullptr);
  engine.RunFor(0.5);
  ASSERT_TRUE(wall->IsOnFire());
  // Proves the wall has moved away from its start; without this the final position check would
  // pass even if nothing put it back.
  ASSERT_GT(wall->Body()->position().x, FireWall::kDormantX);
  level->Finish(false);
  // With a menu, finishing the round brings up the result by itself, so no SetResult by hand is
  // needed.
  EXPECT_TRUE(group()->GetViewByName("Result")->wantedVisibility());

  result()->ContinueButtonClicked();
  EXPECT_EQ(GameSession::Instance().state(), GameState::MainMenu);
  EXPECT_TRUE(group()->GetViewByName("Main")->wantedVisibility());
  EXPECT_FALSE(group()->GetViewByName("Result")->wantedVisibility());
  EXPECT_TRUE(Menus::Instance->IsSchoolBurnt);
  EXPECT_EQ(fire->GetFireCount(), 0);
  EXPECT_FALSE(fire->Running());
  EXPECT_FALSE(wall->IsOnFire());
  // Exact equality fits here, because the wall is expected at the constant itself and not merely
  // near it.
  EXPECT_EQ(wall->Body()->position().x, FireWall::kDormantX);
}

}  // namespace
}  // namespace ember::screens_test
