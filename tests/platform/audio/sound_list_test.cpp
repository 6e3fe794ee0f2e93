// The sound list: the game's real list names every sound the game plays, its files are built,
// and a bad list is reported with the place of each fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sound_list.h"
#include "platform/data/asset_cache.h"
#include "platform/data/asset_paths.h"
#include "platform/data/data_check.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"

namespace ember {
namespace {

std::set<std::string> GameSoundNames() {
  std::set<std::string> names = {"MusicMenu",  "Music (1)",  "BurnBackground", "Burning",
                                 "Boost",      "BoostReady", "Click",          "GameOver",
                                 "RepairDone", "NewRecord"};
  for (int i = 1; i <= 4; ++i) names.insert("CatchFire (" + std::to_string(i) + ")");
  for (int i = 1; i <= 4; ++i) names.insert("CollideSpark (" + std::to_string(i) + ")");
  for (int i = 1; i <= 6; ++i) names.insert("VO-Laugh (" + std::to_string(i) + ")");
  for (int i = 1; i <= 9; ++i) names.insert("VO-Hit (" + std::to_string(i) + ")");
  for (int i = 1; i <= 3; ++i) names.insert("GasTube Explosion (" + std::to_string(i) + ")");
  return names;
}

// The check goes one way: each expected name must be listed, but the list may hold more. Passing
// true makes the reader check the sound files as well as the JSON.
TEST(GameSoundList, NamesEverySoundAndEveryFileIsBuilt) {
  SoundList list = ReadSoundList(EMBER_ASSETS_DIR, true);
  // The message is only evaluated when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(list.errors.empty()) << list.errors.front();
  std::set<std::string> listed;
  for (const auto& e : list.entries) listed.insert(e.name);
  for (const std::string& name : GameSoundNames()) EXPECT_TRUE(listed.count(name)) << name;
  for (const auto& e : list.entries) {
    // rfind from position 0 tests for a prefix: "MusicMenu" and "Music (1)" belong to the Music
    // group, everything else to Sfx.
    bool music = e.name.rfind("Music", 0) == 0;
    EXPECT_EQ(e.group, music ? "Music" : "Sfx") << e.name;
  }
}

TEST(GameSoundList, LoopsAreSeamlessAndNothingClips) {
  Engine engine;
  AudioSystem* audio = engine.GetOrAddSystem<AudioSystem>();
  // The loop refers to a member of a temporary list. Binding to that data member keeps the whole
  // temporary alive until the loop ends; going through a function that returns a reference would
  // not.
  for (const auto& e : ReadSoundList(EMBER_ASSETS_DIR).entries) {
    SCOPED_TRACE(e.name);
    Result<AudioClip*> loaded =
        audio->LoadClip(std::string(EMBER_ASSETS_DIR) + "/" + e.file, e.name);
    ASSERT_TRUE(loaded) << loaded.error();
    AudioClip* clip = *loaded;
    const auto& d = clip->data();
    // LoadClip is not given the list's volume, so the peak is that of the file's own samples.
    float peak = 0;
    for (float v : d) peak = std::max(peak, std::fabs(v));
    EXPECT_LT(peak, 0.95f);
    // Sounds that play once have no seam, so only loops go on to the next check.
    if (!e.loop) continue;
    // At the seam the step from the last sample to the first is no larger than the steps
    // inside the loop: no click.
    float largestStep = 0;
    for (std::size_t i = 1; i < d.size(); ++i)
      largestStep = std::max(largestStep, std::fabs(d[i] - d[i - 1]));
    // The limit is half the largest inner step plus 0.001, which leaves room for rounding in very
    // quiet loops. With a largest step of 0.02 the seam may jump by 0.011.
    EXPECT_LE(std::fabs(d.front() - d.back()), largestStep * 0.5f + 1e-3f);
  }
}

TEST(GameSoundList, TheCheckerListsEveryName) {
  SetAssetRoot(EMBER_ASSETS_DIR);
  std::vector<std::string> names = RegisteredSoundNames();
  // The asset root is shared by the whole program, so it is reset before the checks and does not
  // leak into the next test.
  SetAssetRoot({});
  std::set<std::string> listed(names.begin(), names.end());
  for (const std::string& name : GameSoundNames()) EXPECT_TRUE(listed.count(name)) << name;
}

TEST(GameSoundList, ScenesCanNameAClipAsAnAsset) {
  Engine engine;
  SetAssetRoot(EMBER_ASSETS_DIR);
  DataErrors errors;
  std::string whyNot;
  auto* clip = AssetCache::Current().Load<AudioClip>("sounds/click.wav", errors, whyNot);
  // Reset before the ASSERT, which leaves the test at once when it fails.
  SetAssetRoot({});
  ASSERT_NE(clip, nullptr) << whyNot;
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->frequency(), 44100);
  EXPECT_GT(clip->length(), 0.02f);
}

class BadListFixture : public ::testing::Test {
 protected:
  // Creates the folder when needed and replaces any earlier list. The stream is a temporary that
  // closes at the end of its statement, so the text is on disk before the reader opens it.
  void Write(const std::string& text) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / kSoundListFile) << text;
  }
  // Also runs for a test that never called Write; remove_all accepts a folder that does not exist.
  void TearDown() override { std::filesystem::remove_all(dir); }
  // One folder per test: ctest runs the tests of this fixture side by side.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              (std::string("ember_sound_list_") +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(BadListFixture, EachFaultIsNamedWithItsPlace) {
  // Entry 0 is good and the other five are faulty in different ways. Places in the errors count
  // from 0, so the second "Ok" is /sounds/2.
  Write(R"({"sounds": [
    {"name": "Ok", "file": "sounds/ok.wav", "group": "Sfx"},
    {"name": "Escape", "file": "../../secret.wav", "group": "Sfx"},
    {"name": "Ok", "file": "sounds/ok.wav", "group": "Sfx"},
    {"name": "Loud", "file": "sounds/x.wav", "group": "Sfx", "volume": 2},
    {"name": "Odd", "file": "sounds/x.wav", "group": "Voices", "lop": true},
    {"file": "/abs.wav", "group": "Music"}
  ]})");
  // Read without the file check, so sounds/ok.wav does not have to exist.
  SoundList list = ReadSoundList(dir.string());
  ASSERT_EQ(list.entries.size(), 1u);
  EXPECT_EQ(list.entries[0].name, "Ok");
  // Reading goes on after a fault: entries 4 and 5 give two errors each, which makes seven from
  // five entries. The order is compared too, by entry and then by the order of the checks within
  // it.
  const std::vector<std::string> expected = {
      "sounds.json: /sounds/1/file: must be a path inside assets/, got \"../../secret.wav\"",
      "sounds.json: /sounds/2/name: the sound \"Ok\" is listed twice",
      "sounds.json: /sounds/3/volume: expected a number from 0 to 1",
      "sounds.json: /sounds/4/group: expected \"Music\", \"Sfx\" or \"Master\", got \"Voices\"",
      "sounds.json: /sounds/4/lop: unknown key",
      "sounds.json: /sounds/5/name: expected a non-empty text",
      "sounds.json: /sounds/5/file: must be a path inside assets/, got \"/abs.wav\"",
  };
  EXPECT_EQ(list.errors, expected);
}

TEST_F(BadListFixture, MissingOrBrokenFiles) {
  // Nothing has been written yet, so not even the folder exists.
  SoundList missing = ReadSoundList(dir.string());
  EXPECT_EQ(missing.errors, std::vector<std::string>{"sounds.json: cannot be read (no such file)"});
  // The text is 12 characters long, so the parser reports its end at column 13. The place is
  // /sounds/0 because the array was open and its first element was due.
  Write("{\"sounds\": [");
  EXPECT_EQ(ReadSoundList(dir.string()).errors,
            std::vector<std::string>{
                "sounds.json: /sounds/0: not valid JSON: parse error at line 1, column 13: syntax "
                "error while parsing value - unexpected end of input; expected '[', '{', or a "
                "literal"});
  // A number no double holds is a data error too, not the end of the program.
  Write(R"({"sounds": [{"name": "Click", "file": "sounds/click.wav", "group": "Sfx",
                        "volume": -1e400}]})");
  // The largest double is about 1.8e308, so -1e400 cannot be held.
  EXPECT_EQ(ReadSoundList(dir.string()).errors,
            std::vector<std::string>{
                "sounds.json: /sounds/0/volume: the number -1e400 is too large to read"});
  Write(R"({"sounds": [{"name": "Gone", "file": "sounds/gone.wav", "group": "Sfx"}]})");
  // The list itself is well formed; the missing file is an error only because the files are
  // checked. The search is for "Gone" with a capital, which matches the sound's name and not its
  // path.
  SoundList checked = ReadSoundList(dir.string(), true);
  ASSERT_EQ(checked.errors.size(), 1u);
  EXPECT_NE(checked.errors[0].find("Gone"), std::string::npos);
}

TEST_F(BadListFixture, FilesReadOnManyThreadsAreTheFilesReadOneByOne) {
  std::filesystem::create_directories(dir / "sounds");
  for (const char* file : {"click.wav", "boost.wav"})
    std::filesystem::copy_file(std::filesystem::path(EMBER_ASSETS_DIR) / "sounds" / file,
                               dir / "sounds" / file);
  Write(R"({"sounds": [
    {"name": "Click", "file": "sounds/click.wav", "group": "Sfx"},
    {"name": "Boost", "file": "sounds/boost.wav", "group": "Sfx"},
    {"name": "Gone", "file": "sounds/gone.wav", "group": "Sfx"},
    {"name": "Click again", "file": "sounds/click.wav", "group": "Sfx"}
  ]})");
  // The second argument is the number of threads: one for the reference result, four for the
  // result under test.
  SoundFiles alone = ReadSoundFiles(dir.string(), 1), together = ReadSoundFiles(dir.string(), 4);
  ASSERT_EQ(together.read.size(), 3u);  // a file named twice is read once
  for (const auto& [file, read] : alone.read) {
    SCOPED_TRACE(file);
    const WavResult& other = together.read.at(file);
    EXPECT_EQ(read.error, other.error);
    ASSERT_EQ(read.samples.has_value(), other.samples.has_value());
    if (read.samples) {
      EXPECT_EQ(read.samples->data, other.samples->data);
    }
  }
  EXPECT_FALSE(together.read.at("sounds/gone.wav").samples);

  // The node is built from what was read: one clip per file, the missing one left out.
  Engine engine;
  // The files are moved into the node, so together must not be read after this. The last check
  // compares with alone instead.
  GameObject* node = BuildSoundsNode(std::move(together));
  ASSERT_NE(node, nullptr);
  std::vector<AudioClip*> clips;
  std::vector<std::string> names;
  for (Transform* child : node->transform().children()) {
    names.push_back(child->gameObject()->name);
    clips.push_back(child->gameObject()->GetComponent<AudioSource>()->clip.Get());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Click", "Boost", "Click again"}));
  ASSERT_EQ(clips.size(), 3u);
  // Both sounds name click.wav and share one clip object, not two equal copies.
  EXPECT_EQ(clips[0], clips[2]);
  EXPECT_EQ(clips[1]->data(), alone.read.at("sounds/boost.wav").samples->data);
}

TEST(SoundsNode, OneChildPerSoundWithItsClipAndGroup) {
  Engine engine;
  GameObject* node = BuildSoundsNode(EMBER_ASSETS_DIR);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->name, "Sounds");
  AudioMixer& mixer = engine.GetSystem<AudioSystem>()->mixer();
  SoundList list = ReadSoundList(EMBER_ASSETS_DIR);
  // An ASSERT, because the loop uses the same index for the children and the list's entries.
  ASSERT_EQ(node->transform().children().size(), list.entries.size());
  for (std::size_t i = 0; i < list.entries.size(); ++i) {
    GameObject* child = node->transform().children()[i]->gameObject();
    SCOPED_TRACE(list.entries[i].name);
    EXPECT_EQ(child->name, list.entries[i].name);
    auto* source = child->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->clip);
    // The group is compared by address, so the source must point at this engine's own mixer group
    // and not at another with the same name.
    EXPECT_EQ(source->outputAudioMixerGroup.Get(), mixer.FindGroup(list.entries[i].group));
    EXPECT_EQ(source->loop, list.entries[i].loop);
    EXPECT_FALSE(source->playOnAwake);
    EXPECT_FALSE(source->isPlaying());
  }
}

// Every play fades its source to full volume, so a sound's level has to live in its samples.
TEST(SoundsNode, TheListsVolumeIsTheLevelOfTheClipNotOfTheSource) {
  Engine engine;
  SoundFiles files = ReadSoundFiles(EMBER_ASSETS_DIR);
  // A copy, taken before the files are moved away and the volume is applied to the samples.
  const std::vector<float> raw = files.read.at("sounds/click.wav").samples->data;
  // The volumes are set here rather than taken from sounds.json, so tuning the real list cannot
  // break the test.
  for (SoundListEntry& e : files.list.entries) e.volume = e.name == "Click" ? 0.5f : 1.0f;
  GameObject* node = BuildSoundsNode(std::move(files), nullptr);
  auto* click = node->transform().Find("Click")->gameObject()->GetComponent<AudioSource>();
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->volume, 1);
  const std::vector<float>& levelled = click->clip->data();
  ASSERT_EQ(levelled.size(), raw.size());
  // Every 97th sample is enough to show the scaling. Halving a float is exact at ordinary levels,
  // so the values can be compared without a tolerance.
  for (std::size_t i = 0; i < raw.size(); i += 97) EXPECT_EQ(levelled[i], raw[i] * 0.5f) << i;
}

}  // namespace
}  // namespace ember
