// `ember sim` as a balancing tool uses it: rounds played headless by a bot, the same bytes for
// the same options, one JSON object per round, a trace that trace viewers can read, and the
// player's own settings left alone.
#include <gtest/gtest.h>

#include "app/run_ember.h"
#include "platform/diagnostics/trace_check.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {
namespace fs = std::filesystem;

using ember::testing_app::RunResult;

// Runs the built ember with `args`; stderr goes to `errFile` (or nowhere), stdout is kept.
RunResult RunEmber(const std::string& args, const std::string& env = "",
                   const std::string& errFile = "/dev/null") {
  return ember::testing_app::RunEmber(args, env, " 2>\"" + errFile + "\"");
}

std::vector<nlohmann::json> JsonLines(const std::string& text) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SimCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(fs::path(EMBER_BINARY_DIR) / "src" / "ember")) << "build ember first";
    dir = fs::temp_directory_path() /
          (std::string("ember_sim_") + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(SimCommand, TheSameOptionsGiveTheSameBytes) {
  const std::string args = "sim --rounds 2 --json --max-seconds 20 --seed 7 --bot random";
  RunResult first = RunEmber(args);
  RunResult second = RunEmber(args);
  ASSERT_EQ(first.exitCode, 0);
  ASSERT_EQ(second.exitCode, 0);
  EXPECT_EQ(JsonLines(first.out).size(), 2u);
  EXPECT_EQ(first.out, second.out);
}

TEST_F(SimCommand, EachRoundIsOneObjectWithExactlyTheListedKeys) {
  RunResult run = RunEmber("sim --rounds 2 --json --max-seconds 25");
  ASSERT_EQ(run.exitCode, 0);
  std::vector<nlohmann::json> rounds = JsonLines(run.out);
  ASSERT_EQ(rounds.size(), 2u);
  const std::set<std::string> keys{"round",   "seed",  "bot",         "outcome", "distance",
                                   "seconds", "fires", "pickups",     "record",  "sections",
                                   "texts",   "stats", "sectionStats"};
  const std::set<std::string> sectionKeys{"tilesBurned", "explosions", "sprinklerHits"};
  const std::set<std::string> statKeys{
      "boosts",      "explosions", "sprinklerHits", "tilesBurned", "tilesExtinguished",
      "chunksBuilt", "fixedSteps", "frames"};
  for (std::size_t i = 0; i < rounds.size(); ++i) {
    const nlohmann::json& r = rounds[i];
    std::set<std::string> got, gotStats;
    for (auto& [k, v] : r.items()) got.insert(k);
    for (auto& [k, v] : r["stats"].items()) gotStats.insert(k);
    EXPECT_EQ(got, keys);
    EXPECT_EQ(gotStats, statKeys);
    EXPECT_EQ(r["round"], i + 1);
    EXPECT_EQ(r["seed"], 1);
    EXPECT_EQ(r["bot"], "steady");
    // Nothing ends a round in the first 25 seconds of this building but the time limit.
    EXPECT_EQ(r["outcome"], "timeout");
    EXPECT_TRUE(r["texts"].is_null()) << "a round cut off by the limit has no result screen";
    EXPECT_NEAR(r["seconds"].get<double>(), 25, 0.1);
    // The steady bot flies through the corridor into the first classroom.
    EXPECT_GT(r["distance"].get<double>(), 60);
    ASSERT_GE(r["sections"].size(), 2u);
    EXPECT_EQ(r["sections"][0], "Korridoren");
    EXPECT_EQ(r["sections"][1], "Klassrum");
    ASSERT_EQ(r["sectionStats"].size(), r["sections"].size());
    for (const nlohmann::json& section : r["sectionStats"]) {
      std::set<std::string> gotSection;
      for (auto& [k, v] : section.items()) gotSection.insert(k);
      EXPECT_EQ(gotSection, sectionKeys);
    }
    EXPECT_GE(r["stats"]["chunksBuilt"].get<int>(), 6);
    EXPECT_GE(r["stats"]["boosts"].get<int>(), 1);  // the boost is ready at every start
    // Every physics step of the round is counted: 25 s at 50 steps a second.
    EXPECT_NEAR(r["stats"]["fixedSteps"].get<double>(), 25 * 50, 2);
    EXPECT_NEAR(r["stats"]["frames"].get<double>(), 25 * 60, 2);
  }
}

TEST_F(SimCommand, TheBotsPlayDifferently) {
  auto distance = [](const std::string& bot) {
    RunResult run = RunEmber("sim --json --max-seconds 20 --bot " + bot);
    EXPECT_EQ(run.exitCode, 0) << bot;
    std::vector<nlohmann::json> rounds = JsonLines(run.out);
    return rounds.empty() ? -1.0 : rounds[0]["distance"].get<double>();
  };
  double steady = distance("steady");
  double drop = distance("drop");
  // Dropped to the floor, the flame gets stuck at the first piece of furniture.
  EXPECT_GT(steady, drop + 20);
  EXPECT_GE(drop, 0);
}

// Rounds end as in the game: the fire wall catches the flame, or it reaches the exit; only the
// time limit makes a timeout.
TEST_F(SimCommand, RoundsEndWhenTheWallCatchesTheFlameOrAtTheExit) {
  RunResult steady = RunEmber("sim --rounds 2 --json --seed 11");
  ASSERT_EQ(steady.exitCode, 0);
  for (const nlohmann::json& r : JsonLines(steady.out)) {
    EXPECT_TRUE(r["outcome"] == "caught" || r["outcome"] == "finished") << r.dump();
    EXPECT_GT(r["seconds"].get<double>(), 30) << r.dump();
    // A round through the school burns, soaks, blasts and collects.
    EXPECT_GT(r["fires"].get<int>(), 0) << r.dump();
    EXPECT_GE(r["stats"]["tilesBurned"].get<int>(),
              r["fires"].get<int>() + r["stats"]["tilesExtinguished"].get<int>());
    EXPECT_GT(r["stats"]["tilesExtinguished"].get<int>(), 0) << r.dump();
    EXPECT_GT(r["stats"]["sprinklerHits"].get<int>(), 0) << r.dump();
    EXPECT_GT(r["stats"]["explosions"].get<int>(), 0) << r.dump();
    EXPECT_GT(r["pickups"].get<int>(), 0) << r.dump();
    // Every fire, blast and soaking of the round happened in one of the sections it entered.
    ASSERT_EQ(r["sectionStats"].size(), r["sections"].size()) << r.dump();
    int tiles = 0, explosions = 0, soakings = 0, sectionsWithFire = 0;
    for (const nlohmann::json& section : r["sectionStats"]) {
      tiles += section["tilesBurned"].get<int>();
      explosions += section["explosions"].get<int>();
      soakings += section["sprinklerHits"].get<int>();
      sectionsWithFire += section["tilesBurned"].get<int>() > 0;
    }
    EXPECT_EQ(tiles, r["stats"]["tilesBurned"].get<int>()) << r.dump();
    EXPECT_EQ(explosions, r["stats"]["explosions"].get<int>()) << r.dump();
    EXPECT_EQ(soakings, r["stats"]["sprinklerHits"].get<int>()) << r.dump();
    EXPECT_GT(sectionsWithFire, 1) << "the fires are not all counted in one section: " << r.dump();
  }
  // Let go after the first press, the flame sinks, sets the floor alight and the wall takes it.
  RunResult drop = RunEmber("sim --rounds 2 --json --bot drop --max-seconds 60");
  ASSERT_EQ(drop.exitCode, 0);
  for (const nlohmann::json& r : JsonLines(drop.out)) {
    EXPECT_EQ(r["outcome"], "caught") << r.dump();
    EXPECT_GT(r["seconds"].get<double>(), 0) << r.dump();
    EXPECT_GT(r["fires"].get<int>(), 0) << r.dump();
  }
}

TEST_F(SimCommand, TheTraceIsATraceEventFileOfFramesStepsAndSystems) {
  fs::path trace = dir / "trace.json";
  RunResult run = RunEmber("sim --max-seconds 2 --trace \"" + trace.string() + "\"");
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_TRUE(fs::exists(trace));
  nlohmann::json doc = nlohmann::json::parse(ReadFile(trace));
  const nlohmann::json& events = doc.is_array() ? doc : doc["traceEvents"];
  std::multiset<std::string> names;
  for (const nlohmann::json& e : events)
    if (e.contains("name")) names.insert(e["name"].get<std::string>());
  EXPECT_GE(names.count("Frame"), 120u);      // 2 s at 60 frames a second
  EXPECT_GE(names.count("FixedStep"), 100u);  // and 50 physics steps a second
  EXPECT_GE(names.count("FixedUpdate"), 100u);
  EXPECT_GE(names.count("Update"), 120u);
  bool physics = false;
  for (const std::string& n : names) physics = physics || n.find(".FixedStep") != std::string::npos;
  EXPECT_TRUE(physics) << "the physics system's step is a scope of its own";
}

// Eight rounds of frames, steps and system phases, each timed to the tick: no phase begins
// before the one before it has ended, none sticks out of the one holding it.
TEST_F(SimCommand, AnEightRoundTraceHasEveryPhaseInItsPlace) {
  fs::path trace = dir / "trace.json";
  RunResult run = RunEmber("sim --rounds 8 --json --trace \"" + trace.string() + "\"");
  ASSERT_EQ(run.exitCode, 0);
  std::size_t frames = 0;
  for (const nlohmann::json& r : JsonLines(run.out)) frames += r["stats"]["frames"].get<int>();
  const ember::trace_check::Contents contents = ember::trace_check::Read(trace);
  EXPECT_TRUE(contents.parses);
  std::size_t traced = 0;
  for (const auto& scope : contents.scopes) traced += scope.name == "Frame";
  EXPECT_GE(traced, frames);
  EXPECT_GT(frames, 8u * 60 * 30);  // rounds of half a minute at least
  EXPECT_EQ(ember::trace_check::FirstOverlap(contents.scopes), std::nullopt);
}

// Written straight to the path asked for, folders made as needed: a working folder where
// nothing can be made is no matter.
TEST_F(SimCommand, TheTraceGoesWhereAskedWhateverTheWorkingFolder) {
  fs::path gone = dir / "gone";
  fs::create_directories(gone);
  fs::path trace = dir / "runs" / "today" / "trace.json";
  fs::path err = dir / "stderr.txt";
  RunResult run =
      RunEmber("sim --max-seconds 2 --trace \"" + trace.string() + "\"",
               "cd \"" + gone.string() + "\" && rmdir \"" + gone.string() + "\" && ", err.string());
  ASSERT_EQ(run.exitCode, 0) << ReadFile(err);
  EXPECT_TRUE(ember::trace_check::Read(trace).parses);
  EXPECT_NE(ReadFile(err).find("trace written to " + trace.string()), std::string::npos)
      << ReadFile(err);
}

struct UnwritableTrace {
  const char* what;
  std::string file;    // under the test's folder
  std::string reason;  // after "<path>: "
  bool needsNonRoot;   // permissions do not stop root
};

// The trace's file is made before the first round: a path that cannot be written stops the run
// at once, with the path and the system's reason.
TEST_F(SimCommand, ATraceThatCannotBeWrittenStopsTheRunWithThePathAndTheReason) {
  std::ofstream(dir / "plain") << "a file, not a folder";
  fs::create_directories(dir / "folder");
  fs::create_directories(dir / "locked");
  fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  const UnwritableTrace cases[] = {
      {"folder is a file", "plain/trace.json",
       "cannot make the folder " + (dir / "plain").string() + ": Not a directory", false},
      {"file is a folder", "folder", "Is a directory", false},
      {"folder not writable", "locked/trace.json", "Permission denied", true},
  };
  fs::path err = dir / "stderr.txt";
  for (const auto& c : cases) {
    if (c.needsNonRoot && ::geteuid() == 0) continue;
    const fs::path file = dir / c.file;
    RunResult run = RunEmber("sim --trace \"" + file.string() + "\"", "", err.string());
    EXPECT_EQ(run.exitCode, 1) << c.what;
    const std::string said = ReadFile(err);
    EXPECT_NE(said.find("ember sim: cannot write the trace to " + file.string() + ": " + c.reason),
              std::string::npos)
        << c.what << ": " << said;
    EXPECT_EQ(run.out.find("caught"), std::string::npos) << c.what << ": no round was played";
  }
  fs::permissions(dir / "locked", fs::perms::owner_all);
}

TEST_F(SimCommand, ThePlayersSettingsAreLeftAlone) {
  fs::path settings = dir / "player" / "settings.json";
  std::string env = "EMBER_SETTINGS=\"" + settings.string() + "\" XDG_CONFIG_HOME=\"" +
                    (dir / "config").string() + "\" HOME=\"" + (dir / "home").string() + "\" ";
  RunResult run = RunEmber("sim --max-seconds 5", env);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_FALSE(fs::exists(settings));
  EXPECT_FALSE(fs::exists(dir / "config"));
  EXPECT_FALSE(fs::exists(dir / "home"));
}

TEST_F(SimCommand, TheEndOfTheRunSaysHowFastItWasOnStderrOnly) {
  fs::path err = dir / "stderr.txt";
  RunResult run = RunEmber("sim --max-seconds 3", "", err.string());
  ASSERT_EQ(run.exitCode, 0);
  std::string summary = ReadFile(err);
  EXPECT_NE(summary.find("simulated 3.0 s of game time in "), std::string::npos) << summary;
  EXPECT_NE(summary.find("\u00d7 real time"), std::string::npos) << summary;
  EXPECT_EQ(run.out.find("real time"), std::string::npos);
  EXPECT_NE(run.out.find("round"), std::string::npos);  // the table's header
}

// Problems always reach stderr; --log adds the game's running commentary, and stdout is the
// same either way.
TEST_F(SimCommand, WarningsReachStderrWithoutLogAndLogAddsTheRest) {
  const fs::path fixture = fs::path(EMBER_SOURCE_DIR) / "tests" / "platform" / "prefs" / "data" /
                           "record_and_bad_sfx_volume.json";
  const fs::path settings = dir / "settings.json";
  const fs::path err = dir / "stderr.txt";
  auto run = [&](const std::string& extra, std::string& errors) {
    fs::copy_file(fixture, settings, fs::copy_options::overwrite_existing);
    RunResult result =
        RunEmber("sim --json --max-seconds 3 --settings \"" + settings.string() + "\"" + extra, "",
                 err.string());
    errors = ReadFile(err);
    return result;
  };
  std::string quietErrors, loudErrors;
  RunResult quiet = run("", quietErrors);
  ASSERT_EQ(quiet.exitCode, 0) << quietErrors;
  EXPECT_NE(quietErrors.find("warning: Settings file " + settings.string()), std::string::npos)
      << quietErrors;
  EXPECT_NE(quietErrors.find("\"SfxVolume\": the float value is not a number"), std::string::npos)
      << quietErrors;
  EXPECT_EQ(quietErrors.find("Uninitialized > WaitingToPlay"), std::string::npos) << quietErrors;
  // The record outlived the bad entry, in the round and in the file saved at the end.
  std::vector<nlohmann::json> rounds = JsonLines(quiet.out);
  ASSERT_EQ(rounds.size(), 1u);
  EXPECT_EQ(rounds[0]["record"], 1234.5);
  EXPECT_EQ(nlohmann::json::parse(ReadFile(settings))["values"]["highscore"]["value"], 1234.5);

  RunResult loud = run(" --log", loudErrors);
  ASSERT_EQ(loud.exitCode, 0) << loudErrors;
  EXPECT_NE(loudErrors.find("warning: Settings file " + settings.string()), std::string::npos)
      << loudErrors;
  EXPECT_NE(loudErrors.find("Uninitialized > WaitingToPlay"), std::string::npos) << loudErrors;
  EXPECT_EQ(loud.out, quiet.out);
}

TEST_F(SimCommand, ADataErrorIsNamedOnStderrWithoutLog) {
  fs::create_directories(dir / "assets" / "scenes");
  std::ofstream(dir / "assets" / "scenes" / "Generator.json")
      << R"({"objects": [{"name": "Level", "components": )"
      << R"([{"type": "Level", "NonBlockingAreaLayer": "many"}]}]})";
  const fs::path err = dir / "stderr.txt";
  RunResult run = RunEmber("--assets \"" + (dir / "assets").string() + "\" sim --max-seconds 1", "",
                           err.string());
  EXPECT_EQ(run.exitCode, 1);
  const std::string errors = ReadFile(err);
  EXPECT_NE(errors.find("error: scenes/Generator.json"), std::string::npos) << errors;
  EXPECT_NE(errors.find("NonBlockingAreaLayer"), std::string::npos) << errors;
  EXPECT_NE(errors.find("cannot load the scene \"Generator\""), std::string::npos) << errors;
}

TEST_F(SimCommand, BadOptionsAreRefused) {
  const char* cases[] = {"sim --bot nobody", "sim --rounds 0", "sim --max-seconds 0",
                         "sim --scene NoSuchScene"};
  for (const char* args : cases) EXPECT_EQ(RunEmber(args).exitCode, 1) << args;
  // The screens load their own game scene, and a recording is of the game scene alone.
  for (const char* args : {"sim --screens --scene Generator", "sim --screens --record x"})
    EXPECT_NE(ember::testing_app::RunEmber(args).exitCode, 0) << args;
}

// Through the screens, as the application starts: every round is played from "Spela" to its
// result screen, whose lines the round's JSON carries, and the run is as repeatable as the
// game scene's alone.
TEST_F(SimCommand, ThroughTheScreensEveryRoundEndsOnItsResultScreen) {
  const fs::path err = dir / "stderr.txt";
  const std::string args = "sim --screens --rounds 3 --bot drop --json --seed 5";
  RunResult first = RunEmber(args, "", err.string());
  ASSERT_EQ(first.exitCode, 0) << ReadFile(err);
  EXPECT_NE(ReadFile(err).find("\u00d7 real time"), std::string::npos);
  EXPECT_EQ(RunEmber(args).out, first.out);
  std::vector<nlohmann::json> rounds = JsonLines(first.out);
  ASSERT_EQ(rounds.size(), 3u);
  double record = 0;
  for (std::size_t i = 0; i < rounds.size(); ++i) {
    const nlohmann::json& r = rounds[i];
    SCOPED_TRACE(r.dump());
    EXPECT_EQ(r["round"], i + 1);
    EXPECT_EQ(r["outcome"], "caught");  // the drop bot sinks into the fire
    ASSERT_TRUE(r["texts"].is_object());
    EXPECT_EQ(r["texts"]["title"], "Game Over");
    const double distance = r["distance"].get<double>();
    EXPECT_EQ(r["texts"]["distance"], std::to_string(std::lround(distance)) + " meter");
    record = std::max(record, distance);
    EXPECT_DOUBLE_EQ(r["record"].get<double>(), record);
    EXPECT_EQ(r["texts"]["record"], "Rekord: " + std::to_string(std::lround(record)) + " meter");
    EXPECT_EQ(r["texts"]["cost"].get<std::string>().rfind("Förstörelse: ", 0), 0u);
    EXPECT_EQ(r["texts"]["item"].get<std::string>().rfind("Vilket motsvarar ca ", 0), 0u);
  }
}

// The camera's width decides when chunks are built, so the screen's shape changes a round: a
// phone's 915x412 ends the steady bot's first round of seed 1 otherwise than 1280x720, the
// default, and each size plays the same round again and again, either way of playing.
TEST_F(SimCommand, TheScreenSizeShapesTheRound) {
  for (const std::string way : {"", " --screens"}) {
    SCOPED_TRACE(way);
    const std::string args = "sim --json --seed 1" + way;
    RunResult standard = RunEmber(args);
    RunResult phone = RunEmber(args + " --size 915x412");
    ASSERT_EQ(standard.exitCode, 0);
    ASSERT_EQ(phone.exitCode, 0);
    EXPECT_EQ(RunEmber(args + " --size 1280x720").out, standard.out);
    EXPECT_EQ(RunEmber(args + " --size 915x412").out, phone.out);
    std::vector<nlohmann::json> a = JsonLines(standard.out), b = JsonLines(phone.out);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_NE(a[0]["distance"], b[0]["distance"]);
  }
}

// A recording keeps the size it was played at, so its replay plays the same round.
TEST_F(SimCommand, ARoundPlayedAtAnotherSizeReplaysAtIt) {
  RunResult sim =
      RunEmber("sim --json --max-seconds 20 --size 915x412 --record \"" + dir.string() + "\"");
  ASSERT_EQ(sim.exitCode, 0);
  RunResult replay = RunEmber("replay --headless \"" + (dir / "round-1.replay").string() + "\"");
  EXPECT_EQ(replay.exitCode, 0);
  EXPECT_EQ(replay.out, sim.out);
}

TEST_F(SimCommand, SizesThatNoWindowHasAreRefused) {
  const fs::path err = dir / "stderr.txt";
  for (const char* size : {"0x720", "1280x0", "1280", "1280x", "x720", "12a0x720", "-5x720",
                           "1280x720x2", "65537x720", "1280x65537", "1280X720"}) {
    SCOPED_TRACE(size);
    RunResult run = RunEmber(std::string("sim --size \"") + size + "\"", "", err.string());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(ReadFile(err).find("ember sim: --size must look like 1280x720"), std::string::npos)
        << ReadFile(err);
    EXPECT_EQ(run.out, "");  // refused before any round
  }
}

}  // namespace
