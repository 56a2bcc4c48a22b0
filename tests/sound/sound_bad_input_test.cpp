// What cannot be played gets no stream; misuse of the calls gets a plain
// failure, never a crash.
#include "sound_fixture.h"

#include <cstdlib>
#include <cstring>
#include <random>

namespace {

// Copies the string byte for byte, so zero bytes survive when the string was built with an
// explicit length.
std::vector<unsigned char> Bytes(const std::string& s)
{
    return std::vector<unsigned char>(s.begin(), s.end());
}

// One second of a stereo 440 Hz tone at 44.1 kHz, encoded; a playable image that the cases below
// pass with wrong arguments or cut short.
std::vector<unsigned char> GoodImage()
{
    return EncodeMp3(MakeTone(44100, 2, 44100, 440.0));
}

// n is clamped to the image's size, so asking for more bytes than there are gives the whole image
// instead of reading past its end.
std::vector<unsigned char> Prefix(const std::vector<unsigned char>& image, size_t n)
{
    return std::vector<unsigned char>(image.begin(), image.begin() + std::ptrdiff_t(std::min(n, image.size())));
}

std::vector<unsigned char> WaveFile()
{
    PcmAudio pcm = MakeTone(44100, 2, 44100, 440.0);
    // The explicit length keeps the four zero bytes of the size field; resize then pads to the
    // usual 44-byte header with zeros, and raw 16-bit samples follow, so the bytes look like a
    // wave file and not like MPEG frames.
    std::vector<unsigned char> wav = Bytes(std::string("RIFF\0\0\0\0WAVEfmt ", 16));
    wav.resize(44, 0);
    const auto* p = reinterpret_cast<const unsigned char*>(pcm.samples.data());
    wav.insert(wav.end(), p, p + pcm.samples.size() * sizeof(int16_t));
    return wav;
}

std::vector<unsigned char> RandomBytes()
{
    // A fixed seed gives the same 200000 bytes on every run, so a failure can be repeated.
    std::mt19937 random(12345);
    std::vector<unsigned char> bytes(200000);
    for (auto& b : bytes)
        b = static_cast<unsigned char>(random());
    return bytes;
}

struct BadCase {
    const char* name;
    std::vector<unsigned char> (*image)();
    bool nullData;
    unsigned int mode;
    int offset;
    // Names the sentinel -2 so a case can ask for the image's real size, which is only known once
    // the image is built.
    int length;  // -2: the image's size
};

const int kSize = -2;

void PrintTo(const BadCase& c, std::ostream* os)
{
    *os << c.name;
}

// The fixture supplies the per-test device file and the library's start and close; the parameter
// supplies the case.
class BadInputTest : public SoundTest, public ::testing::WithParamInterface<BadCase> {};

}  // namespace

TEST_P(BadInputTest, OpensNoStream)
{
    const BadCase& c = GetParam();
    StartLibrary();
    std::vector<unsigned char> image = c.image();
    // The pointer handed to the library points into the copy kept in images_, so the bytes stay
    // alive for the rest of the test.
    images_.push_back(image);
    const char* data = c.nullData ? nullptr : reinterpret_cast<const char*>(images_.back().data());
    // A case such as NegativeOffset passes the real size with offset -10, so only the offset is
    // wrong.
    int length = c.length == kSize ? int(image.size()) : c.length;
    EXPECT_EQ(FSOUND_Stream_Open(data, c.mode, c.offset, length), nullptr);
}

// Each case breaks one thing: either the arguments with a good image (null data, bad length or
// offset, a mode without FSOUND_LOADMEMORY), or the image with good arguments (not MPEG, cut
// before the audio, no audio at all).
INSTANTIATE_TEST_SUITE_P(
    Images, BadInputTest,
    ::testing::Values(
        BadCase{"NullData", GoodImage, true, kPlayerMode, 0, 1000},
        BadCase{"NegativeLength", GoodImage, false, kPlayerMode, 0, -1},
        BadCase{"ZeroLength", GoodImage, false, kPlayerMode, 0, 0},
        BadCase{"NegativeOffset", GoodImage, false, kPlayerMode, -10, kSize},
        BadCase{"OffsetPastTheEnd", GoodImage, false, kPlayerMode, 0x7fffffff, kSize},
        BadCase{"NotFromMemory", GoodImage, false, FSOUND_NORMAL | FSOUND_MPEGACCURATE, 0, kSize},
        BadCase{"Text", [] { return Bytes(std::string(3000, 'x') + "not an mp3\n"); }, false, kPlayerMode, 0, kSize},
        BadCase{"RandomBytes", RandomBytes, false, kPlayerMode, 0, kSize},
        BadCase{"Zeros", [] { return std::vector<unsigned char>(50000, 0); }, false, kPlayerMode, 0, kSize},
        BadCase{"PcmWave", WaveFile, false, kPlayerMode, 0, kSize},
        BadCase{"FirstHundredBytes", [] { return Prefix(GoodImage(), 100); }, false, kPlayerMode, 0, kSize},
        BadCase{"OnlyTheInfoFrame", [] { return Prefix(GoodImage(), 600); }, false, kPlayerMode, 0, kSize},
        BadCase{"NoAudio", [] { return EncodeMp3(MakeTone(44100, 2, 0, 440.0)); }, false, kPlayerMode, 0,
                kSize}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// Cut in the middle, the frames that are there play, and the time still ends
// at the length.
TEST_F(SoundTest, TruncatedImagePlaysWhatItHolds)
{
    StartLibrary();
    auto image = GoodImage();
    // Half the bytes of a one-second tone keep about half its frames, so the length is expected
    // near 500 ms.
    FSOUND_STREAM* stream = OpenImage(Prefix(image, image.size() / 2));
    ASSERT_NE(stream, nullptr);
    int length = FSOUND_Stream_GetLengthMs(stream);
    EXPECT_NEAR(length, 500, 30);
    int channel = FSOUND_Stream_PlayEx(FSOUND_FREE, stream, nullptr, 0);
    ASSERT_GE(channel, 0);
    // The time has to reach exactly the reported length, not stop short of it in the cut.
    EXPECT_TRUE(WaitFor([&] { return FSOUND_Stream_GetTime(stream) == length; }, kEndsWithin));
}

TEST_F(SoundTest, InitFailsWhenNoDeviceOpens)
{
    // An unknown driver makes the device fail to open, and Open must then refuse to give a stream.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    EXPECT_EQ(FSOUND_Init(44100, 32, 0), 0);
    auto image = GoodImage();
    EXPECT_EQ(FSOUND_Stream_Open(reinterpret_cast<const char*>(image.data()), kPlayerMode, 0, int(image.size())),
              nullptr)
        << "a stream without a device";
    FSOUND_Close();

    setenv("SDL_AUDIODRIVER", "disk", 1);
    // A zero mix rate must fail, and the good Init after it must still succeed.
    EXPECT_EQ(FSOUND_Init(0, 32, 0), 0) << "no mix rate";
    EXPECT_NE(FSOUND_Init(44100, 32, 0), 0) << "a failed start-up spoils the next";
}

TEST_F(SoundTest, CloseIsSafeWithoutInitTwiceAndWhilePlaying)
{
    // Close before any Init, and twice in a row.
    FSOUND_Close();
    FSOUND_Close();
    StartLibrary();
    FSOUND_STREAM* stream = OpenImage(GoodImage());
    ASSERT_NE(stream, nullptr);
    int channel = FSOUND_Stream_PlayEx(FSOUND_FREE, stream, nullptr, 0);
    ASSERT_GE(channel, 0);
    SleepMs(100);
    // Close while the stream plays, then again.
    FSOUND_Close();
    FSOUND_Close();
    // The old handle and channel are gone, not dangling.
    EXPECT_EQ(FSOUND_Stream_GetTime(stream), 0);
    EXPECT_EQ(FSOUND_Stream_GetLengthMs(stream), 0);
    EXPECT_EQ(FSOUND_SetPaused(channel, 1), 0);
    EXPECT_EQ(FSOUND_Stream_PlayEx(FSOUND_FREE, stream, nullptr, 0), -1);
}

TEST_F(SoundTest, CallsOnNoStreamOrChannelFail)
{
    StartLibrary();
    EXPECT_EQ(FSOUND_Stream_GetLengthMs(nullptr), 0);
    EXPECT_EQ(FSOUND_Stream_GetTime(nullptr), 0);
    EXPECT_EQ(FSOUND_Stream_PlayEx(FSOUND_FREE, nullptr, nullptr, 1), -1);
    // Channel -1 and channel 0, on which nothing plays, both fail with 0.
    EXPECT_EQ(FSOUND_SetPaused(-1, 0), 0);
    EXPECT_EQ(FSOUND_SetPaused(0, 0), 0) << "nothing plays on channel 0";
    FSOUND_STREAM* stream = OpenImage(GoodImage());
    ASSERT_NE(stream, nullptr);
    // Init asked for 32 channels, so numbers 0 to 31 are valid: 32 is refused and 5 is used as
    // asked.
    EXPECT_EQ(FSOUND_Stream_PlayEx(32, stream, nullptr, 1), -1) << "only 32 channels";
    EXPECT_EQ(FSOUND_Stream_PlayEx(5, stream, nullptr, 1), 5);
}
