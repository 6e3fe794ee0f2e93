// WAV files: the encodings the game reads, and damaged files that must fail cleanly.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

#include "platform/audio/wav_reader.h"

namespace ember {
namespace {

// Appends the low `bytes` bytes of `v`, lowest first, as WAV stores its numbers: Put(b, 8000, 2)
// adds 0x40, 0x1F. Higher bits are dropped without complaint.
void Put(std::vector<std::uint8_t>& b, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// Copies exactly four characters and no terminator, so `tag` needs at least four; "fmt " therefore
// carries its trailing space.
void Tag(std::vector<std::uint8_t>& b, const char* tag) {
  b.insert(b.end(), tag, tag + 4);
}

// Builds a whole file in memory. The default `dataSize` stands for the real length of `data`; any
// other value is written as given, so the header can promise more than follows.
std::vector<std::uint8_t> Wav(int format, int channels, int bits,
                              const std::vector<std::uint8_t>& data,
                              std::uint32_t dataSize = 0xFFFFFFFF) {
  std::vector<std::uint8_t> b;
  Tag(b, "RIFF");
  // The RIFF size stays zero, and the decoding cases must still parse, so ParseWav may not depend
  // on it.
  Put(b, 0, 4);
  Tag(b, "WAVE");
  Tag(b, "LIST");  // an unrelated chunk of odd size, padded
  // The size says 3 while 4 bytes follow, because chunks start at even offsets. A reader that
  // skips only 3 would take the pad byte as the start of the next tag.
  Put(b, 3, 4);
  b.insert(b.end(), {1, 2, 3, 0});
  Tag(b, "fmt ");
  Put(b, 16, 4);
  Put(b, format, 2);
  Put(b, channels, 2);
  Put(b, 8000, 4);
  // Bytes per second, then bytes per frame: 24-bit stereo gives 8000 * 2 * 24 / 8 = 48000 and 2 *
  // 24 / 8 = 6.
  Put(b, 8000 * channels * bits / 8, 4);
  Put(b, channels * bits / 8, 2);
  Put(b, bits, 2);
  Tag(b, "data");
  Put(b, dataSize == 0xFFFFFFFF ? static_cast<std::uint32_t>(data.size()) : dataSize, 4);
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

TEST(WavReader, DecodesEveryEncoding) {
  float half = 0.5f;
  std::uint8_t f[4];
  std::memcpy(f, &half, 4);
  // Integer samples are scaled by half their range: 0x4000 is 16384 / 32768 = 0.5, and 8-bit
  // samples are unsigned around 128, so 192 gives 64 / 128 = 0.5 and 0 gives -1. The truncated
  // case promises 100 bytes but has 3: one 2-byte frame is kept and the odd byte dropped.
  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
    int channels;
    std::vector<float> expected;
  } cases[] = {
      {"16-bit mono", Wav(1, 1, 16, {0x00, 0x40, 0x00, 0xC0}), 1, {0.5f, -0.5f}},
      {"8-bit mono", Wav(1, 1, 8, {128, 192, 0}), 1, {0.0f, 0.5f, -1.0f}},
      {"24-bit stereo", Wav(1, 2, 24, {0, 0, 0x40, 0, 0, 0xC0}), 2, {0.5f, -0.5f}},
      {"float mono", Wav(3, 1, 32, {f[0], f[1], f[2], f[3]}), 1, {0.5f}},
      {"truncated data keeps whole frames", Wav(1, 1, 16, {0x00, 0x40, 0x00}, 100), 1, {0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WavResult r = ParseWav(c.file);
    // Fatal on failure, since the lines below dereference `samples`.
    ASSERT_TRUE(r.samples) << r.error;
    EXPECT_EQ(r.samples->channels, c.channels);
    EXPECT_EQ(r.samples->frequency, 8000);
    // `data` counts samples, not frames: the single stereo frame gives two. The check is fatal so
    // that the loop cannot index past the end.
    ASSERT_EQ(r.samples->data.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_NEAR(r.samples->data[i], c.expected[i], 1e-6f);
  }
}

TEST(WavReader, RejectsDamagedFiles) {
  std::vector<std::uint8_t> badFmt = Wav(1, 1, 16, {0, 0});
  badFmt[24] = 0xFF;  // the fmt chunk claims more bytes than the file has
  badFmt[25] = 0xFF;
  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
  } cases[] = {
      {"empty", {}},
      {"not RIFF", std::vector<std::uint8_t>(64, 'x')},
      {"fmt past the end", badFmt},
      {"compressed", Wav(2, 1, 4, {0, 0})},
      {"six channels", Wav(1, 6, 16, {0, 0})},
      {"float of 64 bits", Wav(3, 1, 64, {0, 0, 0, 0, 0, 0, 0, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WavResult r = ParseWav(c.file);
    // A refusal needs both halves, no samples and some message; the wording is left open here.
    EXPECT_FALSE(r.samples);
    EXPECT_FALSE(r.error.empty());
  }
}

// Files on disk: read whole whatever their size (a larger one spans several reads of the
// stream's buffer), and every failure names the file.
class WavFileTest : public ::testing::Test {
 protected:
  // The process id and test name keep tests running at the same time out of each other's folders.
  // "folder.wav" is a directory with a sound file's name, for the case that tries to read one.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("ember_wav_reader_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "folder.wav");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::string path = (dir_ / name).string();
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before the caller gets the path.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  std::filesystem::path dir_;
};

TEST_F(WavFileTest, ReadsTheWholeFile) {
  std::vector<std::uint8_t> data;
  // 300000 samples make 600000 bytes of data. The values climb by 7 and wrap at 16 bits, so a
  // block that is lost, repeated or swapped would show in the comparison.
  for (int i = 0; i < 300000; ++i) Put(data, static_cast<std::uint32_t>(i * 7), 2);
  std::vector<std::uint8_t> bytes = Wav(1, 2, 16, data);
  for (const char* name : {"small.wav", "large.wav"}) {
    SCOPED_TRACE(name);
    std::vector<std::uint8_t> file =
        std::string(name) == "small.wav" ? Wav(1, 1, 16, {0x00, 0x40}) : bytes;
    WavResult fromFile = ReadWavFile(Write(name, file));
    WavResult fromBytes = ParseWav(file);
    ASSERT_TRUE(fromFile.samples) << fromFile.error;
    EXPECT_EQ(fromFile.samples->data, fromBytes.samples->data);
    EXPECT_EQ(fromFile.samples->channels, fromBytes.samples->channels);
  }
}

TEST_F(WavFileTest, FailuresNameTheFile) {
  std::string damaged = Write("damaged.wav", std::vector<std::uint8_t>(64, 'x'));
  std::string missing = (dir_ / "missing.wav").string();
  std::string folder = (dir_ / "folder.wav").string();
  // Three stages fail with their own wording: opening, reading and parsing. A parser message gets
  // the path put in front of it.
  struct Case {
    std::string path, error;
  } cases[] = {
      {missing, "cannot open " + missing},
      {folder, "cannot read " + folder},
      {damaged, damaged + ": not a RIFF/WAVE file"},
  };
  for (const Case& c : cases) {
    WavResult r = ReadWavFile(c.path);
    EXPECT_FALSE(r.samples) << c.path;
    EXPECT_EQ(r.error, c.error);
  }
}

}  // namespace
}  // namespace ember
