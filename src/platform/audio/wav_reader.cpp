/*
 * Reads a WAV file whole into memory, walks its chunks and converts the samples to floats from -1
 * to 1. The walk only notes the format and where the data lies; checking the format and decoding
 * come after it, so the two chunks may stand in either order, and a repeated chunk replaces the
 * earlier one. Failures come back as text in the result, to which the file reader adds the path.
 */
#include "platform/audio/wav_reader.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace ember {
namespace {

std::uint32_t U32(const std::uint8_t* p) {
  // Bytes are little-endian. The top one is widened to unsigned first, because shifting it as an
  // int could reach the sign bit.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

struct Format {
  int tag = 0, channels = 0, rate = 0, bits = 0;
};

constexpr int kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;

float DecodeSample(const std::uint8_t* p, const Format& f) {
  switch (f.bits) {
    case 8:
      // 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0 and 255 gives about 0.992.
      return static_cast<float>(static_cast<int>(p[0]) - 128) / 128.0f;
    case 16:
      return static_cast<float>(static_cast<std::int16_t>(U16(p))) / 32768.0f;
    case 24: {
      // The three bytes go to the top of the word, and shifting back down by 8 copies the sign: FF
      // FF FF becomes -1, not 16777215.
      std::int32_t v = static_cast<std::int32_t>(p[0] << 8 | p[1] << 16 |
                                                 static_cast<std::uint32_t>(p[2]) << 24) >>
                       8;
      return static_cast<float>(v) / 8388608.0f;
    }
    default:
      if (f.tag == kFloat) {
        float v;
        // Copied rather than cast, as the sample may lie at an unaligned address.
        std::memcpy(&v, p, 4);
        return v;
      }
      return static_cast<float>(static_cast<std::int32_t>(U32(p)) / 2147483648.0);
  }
}

WavResult Fail(std::string text) {
  return {std::nullopt, std::move(text)};
}

}  // namespace

WavResult ParseWav(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return Fail("not a RIFF/WAVE file");
  std::optional<Format> format;
  std::span<const std::uint8_t> data;
  bool haveData = false;
  std::size_t pos = 12;
  // Eight bytes must remain for the chunk's id and size, which also keeps the subtraction for
  // `available` from wrapping below zero.
  while (pos + 8 <= bytes.size()) {
    const std::uint8_t* head = bytes.data() + pos;
    std::size_t size = U32(head + 4);
    std::size_t body = pos + 8;
    std::size_t available = bytes.size() - body;
    if (std::memcmp(head, "fmt ", 4) == 0) {
      if (size < 16 || size > available) return Fail("bad fmt chunk");
      Format f;
      f.tag = U16(head + 8);
      f.channels = U16(head + 10);
      f.rate = static_cast<int>(U32(head + 12));
      f.bits = U16(head + 22);
      // The extensible form keeps the real encoding in the first two bytes of its sub-format, 24
      // bytes into the body, so the chunk must have at least 26.
      if (f.tag == kExtensible && size >= 26) f.tag = U16(head + 32);  // sub-format GUID
      format = f;
    } else if (std::memcmp(head, "data", 4) == 0) {
      // A truncated data chunk keeps the whole frames that are there.
      data = bytes.subspan(body, size < available ? size : available);
      haveData = true;
    }
    // Nothing can follow a chunk that claims more bytes than there are.
    if (size > available) break;
    // A 5-byte chunk moves the position on by 14: 8 for the header, 5 for the body and 1 of
    // padding.
    pos = body + size + (size & 1);  // chunks are padded to even sizes
  }
  if (!format) return Fail("no fmt chunk");
  if (!haveData) return Fail("no data chunk");
  const Format& f = *format;
  if (f.tag != kPcm && f.tag != kFloat)
    return Fail("unsupported encoding " + std::to_string(f.tag));
  if (f.channels < 1 || f.channels > 2) return Fail("only mono and stereo are supported");
  if (f.rate < 1000 || f.rate > 384000) return Fail("implausible sample rate");
  bool okBits = f.tag == kFloat ? f.bits == 32
                                : (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  if (!okBits) return Fail("unsupported bits per sample " + std::to_string(f.bits));

  std::size_t bytesPerSample = static_cast<std::size_t>(f.bits / 8);
  std::size_t frameBytes = bytesPerSample * f.channels;
  // Rounds down, dropping a partial frame: 10 bytes of 16-bit stereo make 2 frames. The checks
  // above ensure the divisor is not zero, and empty data gives a valid clip of no frames.
  std::size_t frames = data.size() / frameBytes;
  ClipSamples out;
  out.channels = f.channels;
  out.frequency = f.rate;
  out.data.resize(frames * f.channels);
  for (std::size_t i = 0; i < out.data.size(); ++i) {
    float v = DecodeSample(data.data() + i * bytesPerSample, f);
    out.data[i] = v != v ? 0.0f : (v > 1 ? 1 : (v < -1 ? -1 : v));  // NaN and overs are clamped
  }
  return {std::move(out), {}};
}

WavResult ReadWavFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail("cannot open " + path);
  // Room for the whole file at once: growing it as it comes costs little on one thread, but
  // files read side by side then wait on each other in the allocator.
  std::vector<std::uint8_t> bytes;
  std::error_code ec;
  auto expected = std::filesystem::file_size(path, ec);
  // Only a hint: when the size is unknown or 2 GiB and more, the buffer simply grows while
  // reading.
  if (!ec && expected < (std::uintmax_t{1} << 31)) bytes.reserve(expected);
  // istream::read turns a failed read (a folder opens, then cannot be read) into a bad stream;
  // reading through the stream's buffer directly would throw.
  char chunk[1 << 16];
  // The last, short read marks the stream as failed yet still delivers bytes, so the count
  // decides, not the stream's state.
  while (in.read(chunk, sizeof chunk), in.gcount() > 0)
    bytes.insert(bytes.end(), chunk, chunk + in.gcount());
  if (in.bad()) return Fail("cannot read " + path);
  WavResult r = ParseWav(bytes);
  if (!r.samples) r.error = path + ": " + r.error;
  return r;
}

}  // namespace ember
