// The settings' writer: changes handed over while a write is under way end in one more write, of
// the newest; what waits is written at a flush and when the writer goes; a failed write is told
// once; and the file always holds one whole snapshot.
#include "platform/prefs/prefs_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/data/atomic_file.h"
#include "platform/prefs/player_prefs_file.h"

namespace ember {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

PrefsSnapshot Generation(int generation) {
  PrefsSnapshot snapshot;
  snapshot.values["generation"] = generation;
  snapshot.values["musicVolume"] = static_cast<float>(generation) / 1000;
  return snapshot;
}

// The generation a file's text holds, -1 for none.
int GenerationIn(const std::string& text) {
  const PrefsFile file = ReadPrefsFile(text);
  auto it = file.values.find("generation");
  return it == file.values.end() ? -1 : std::get<int>(it->second);
}

// Writes into a real file, each write first held at a gate while the gate is shut, so that a
// test can hand over changes in the middle of a write. A gate never opened lets the write go
// after a while: a writer that wrongly waits ends in a failed expectation, not a hung test.
class GatedFile {
 public:
  explicit GatedFile(fs::path file) : file_(std::move(file)) {}

  PrefsWriter::WriteText Write() {
    return [this](std::string_view text) -> Result<void> {
      std::unique_lock<std::mutex> lock(mutex_);
      ++started_;
      changed_.notify_all();
      changed_.wait_for(lock, 5s, [this] { return open_; });
      texts_.emplace_back(text);
      if (failures_ > 0) {
        --failures_;
        return Failure{"no space left on device"};
      }
      lock.unlock();
      return WriteFileAtomically(file_, text);
    };
  }
  void Shut() { Set(open_, false); }
  void Open() { Set(open_, true); }
  void FailNext(int count) { Set(failures_, count); }
  // Waits until `count` writes have begun.
  bool WaitForStarts(int count) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, 5s, [&] { return started_ >= count; });
  }
  std::vector<std::string> texts() {
    std::lock_guard<std::mutex> lock(mutex_);
    return texts_;
  }
  const fs::path& file() const { return file_; }

 private:
  template <class T>
  void Set(T& field, T value) {
    std::lock_guard<std::mutex> lock(mutex_);
    field = value;
    changed_.notify_all();
  }
  fs::path file_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = true;
  int failures_ = 0;
  int started_ = 0;
  std::vector<std::string> texts_;
};

// Each test writes into a folder of its own.
class PrefsWriterTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  const fs::path folder_ =
      fs::temp_directory_path() / ("ember_writer_" + std::to_string(::getpid()) + "_" +
                                   testing::UnitTest::GetInstance()->current_test_info()->name());
  GatedFile gated_{folder_ / "settings.json"};
};

TEST_F(PrefsWriterTest, ChangesDuringAWriteAreWrittenOnceAndTheNewestWins) {
  PrefsWriter writer(gated_.Write());
  gated_.Shut();
  writer.Submit(Generation(1));
  ASSERT_TRUE(gated_.WaitForStarts(1));
  for (int generation = 2; generation <= 120; ++generation) writer.Submit(Generation(generation));
  gated_.Open();
  EXPECT_TRUE(writer.Flush());

  const std::vector<std::string> texts = gated_.texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(GenerationIn(texts[0]), 1);
  EXPECT_EQ(GenerationIn(texts[1]), 120);
  EXPECT_EQ(GenerationIn(ReadFile(gated_.file())), 120);
  EXPECT_TRUE(writer.TakeFailures().empty());
}

TEST_F(PrefsWriterTest, AFlushWithNothingHandedOverWritesNothing) {
  PrefsWriter writer(gated_.Write());
  EXPECT_TRUE(writer.Flush());
  EXPECT_TRUE(gated_.texts().empty());
  EXPECT_FALSE(fs::exists(gated_.file()));
}

// The writer goes at exit and when the file is changed: what waits is written first.
struct GoingCase {
  const char* what;
  bool midWrite;  // a write is under way when the last change is handed over
};

class PrefsWriterGoingTest : public PrefsWriterTest,
                             public testing::WithParamInterface<GoingCase> {};

TEST_P(PrefsWriterGoingTest, WritesWhatWaitsFirst) {
  {
    PrefsWriter writer(gated_.Write());
    if (GetParam().midWrite) {
      gated_.Shut();
      writer.Submit(Generation(1));
      ASSERT_TRUE(gated_.WaitForStarts(1));
    }
    writer.Submit(Generation(2));
    gated_.Open();
  }
  EXPECT_EQ(GenerationIn(ReadFile(gated_.file())), 2);
  EXPECT_EQ(gated_.texts().size(), GetParam().midWrite ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Moments, PrefsWriterGoingTest,
                         testing::Values(GoingCase{"Idle", false}, GoingCase{"MidWrite", true}),
                         [](const testing::TestParamInfo<GoingCase>& info) {
                           return info.param.what;
                         });

TEST_F(PrefsWriterTest, AFailedWriteIsToldOnceAndTheNextChangeIsWrittenAgain) {
  PrefsWriter writer(gated_.Write());
  gated_.FailNext(1);
  writer.Submit(Generation(1));
  EXPECT_FALSE(writer.Flush());
  EXPECT_FALSE(writer.Flush());  // the file still lacks the newest values
  EXPECT_EQ(writer.TakeFailures(), std::vector<std::string>{"no space left on device"});
  EXPECT_TRUE(writer.TakeFailures().empty());
  EXPECT_FALSE(fs::exists(gated_.file()));

  writer.Submit(Generation(2));
  EXPECT_TRUE(writer.Flush());
  EXPECT_TRUE(writer.TakeFailures().empty());
  EXPECT_EQ(GenerationIn(ReadFile(gated_.file())), 2);
}

// A failure of an older write is still told when a newer one mends the file.
TEST_F(PrefsWriterTest, AFailureOvertakenByAGoodWriteIsStillTold) {
  PrefsWriter writer(gated_.Write());
  gated_.Shut();
  gated_.FailNext(1);
  writer.Submit(Generation(1));
  ASSERT_TRUE(gated_.WaitForStarts(1));
  writer.Submit(Generation(2));
  gated_.Open();
  EXPECT_TRUE(writer.Flush());
  EXPECT_EQ(writer.TakeFailures().size(), 1u);
  EXPECT_EQ(GenerationIn(ReadFile(gated_.file())), 2);
}

// A reader polling the real file while changes pour in never finds it cut short or mixed.
TEST_F(PrefsWriterTest, TheFileAlwaysHoldsOneWholeSnapshot) {
  constexpr int kKeys = 20;
  constexpr int kGenerations = 300;
  const fs::path file = folder_ / "settings.json";
  std::atomic<bool> done{false};
  std::vector<std::string> problems;
  int reads = 0;
  std::thread reader([&] {
    while (!done.load()) {
      if (!fs::exists(file)) continue;
      const std::string text = ReadFile(file);
      ++reads;
      try {
        const PrefsFile read = ReadPrefsFile(text);
        const int generation = std::get<int>(read.values.at("generation"));
        for (int k = 0; k < kKeys; ++k)
          if (std::get<int>(read.values.at("k" + std::to_string(k))) != generation)
            problems.push_back("k" + std::to_string(k) + " is not of " +
                               std::to_string(generation));
      } catch (const std::exception& e) {
        problems.push_back(std::string(e.what()) + " in a text of " + std::to_string(text.size()) +
                           " bytes");
      }
    }
  });
  {
    PrefsWriter writer(file);
    for (int generation = 1; generation <= kGenerations; ++generation) {
      PrefsSnapshot snapshot = Generation(generation);
      for (int k = 0; k < kKeys; ++k) snapshot.values["k" + std::to_string(k)] = generation;
      snapshot.values["padding"] = std::string(16 * 1024, 'x');
      writer.Submit(std::move(snapshot));
      if (generation % 50 == 0) std::this_thread::sleep_for(2ms);  // let some writes finish
    }
    EXPECT_TRUE(writer.Flush());
  }
  done = true;
  reader.join();
  EXPECT_TRUE(problems.empty()) << problems.size() << " bad reads, the first: " << problems[0];
  EXPECT_GT(reads, 0);
  EXPECT_EQ(GenerationIn(ReadFile(file)), kGenerations);
}

// The text is the settings file's own, with what a newer version's file held beside the values.
TEST_F(PrefsWriterTest, WritesTheTextOfTheSnapshotItWasHanded) {
  PrefsWriter writer(gated_.Write());
  PrefsSnapshot snapshot = Generation(7);
  snapshot.kept = nlohmann::json::parse(R"({"version": 3, "profiles": ["a"], "values": {}})");
  const std::string expected = PrefsFileText(snapshot.values, snapshot.kept);
  writer.Submit(snapshot);
  ASSERT_TRUE(writer.Flush());
  EXPECT_EQ(ReadFile(gated_.file()), expected);
}

}  // namespace
}  // namespace ember
