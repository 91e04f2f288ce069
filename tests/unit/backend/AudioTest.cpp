// SDL2_mixer audio: voices that cannot be reached through a reused channel, bad clips, no device.
#include <fstream>

#include <SDL2/SDL_mixer.h>

#include "BackendTestSupport.h"
#include "engine/backend/SdlAudio.h"

namespace backend_test {
namespace {

// A mono 16-bit PCM WAV of `seconds` of a quiet tone.
void WriteWav(const std::filesystem::path& file, float seconds) {
    // One second gives 22050 samples, so 44100 data bytes and a RIFF size of 44136.
    const int rate = 22050, samples = static_cast<int>(rate * seconds);
    // The bytes go out in host order, which matches the little-endian WAV format on a
    // little-endian machine.
    auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream o(file, std::ios::binary);
    o << "RIFF";
    // The 36 counts the header bytes after this field: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header.
    u32(o, 36 + samples * 2);
    o << "WAVEfmt ";
    u32(o, 16), u16(o, 1), u16(o, 1), u32(o, rate), u32(o, rate * 2), u16(o, 2), u16(o, 16);
    o << "data";
    u32(o, samples * 2);
    // A sawtooth with a period of 50 samples, 441 Hz at this rate, running from -1000 to 960.
    for (int i = 0; i < samples; ++i) u16(o, static_cast<uint16_t>(int16_t((i % 50) * 40 - 1000)));
}

// Takes the channel from the low bits of a voice; the mask works only while kChannels is a power
// of two.
int ChannelOf(int voice) {
    return voice & (engine::SdlAudio::kChannels - 1);
}

TEST(SdlAudio, AStaleVoiceDoesNotStopWhatNowPlaysOnItsChannel) {
    TempDir dir;
    WriteWav(dir / "music.wav", 1.0f);
    engine::AudioClip music{"music", (dir / "music.wav").string(), 1.0f};
    engine::SdlAudio audio;
    if (!audio.open()) GTEST_SKIP() << "no audio driver here";

    int first = audio.Play(music, true, 1.0f);
    ASSERT_GE(first, 0);
    audio.Stop(first);
    EXPECT_FALSE(Mix_Playing(ChannelOf(first)));

    int second = audio.Play(music, true, 0.5f);
    ASSERT_GE(second, 0);
    ASSERT_EQ(ChannelOf(second), ChannelOf(first)) << "the freed channel should be reused";
    // Same channel, different voice: this difference is what lets a stale voice be told apart.
    EXPECT_NE(second, first);
    // A volume of -1 only queries. Playing at 0.5 shows as 64 of 128.
    EXPECT_EQ(Mix_Volume(ChannelOf(second), -1), MIX_MAX_VOLUME / 2);

    audio.Stop(first);  // an old owner stopping "its" channel
    audio.SetVolume(first, 0.0f);
    EXPECT_TRUE(Mix_Playing(ChannelOf(second)));
    EXPECT_EQ(Mix_Volume(ChannelOf(second), -1), MIX_MAX_VOLUME / 2);
    audio.Stop(second);
    EXPECT_FALSE(Mix_Playing(ChannelOf(second)));
    // Voices that Play did not return here; the calls only have to come back.
    for (int bad : {-1, 12345678}) audio.Stop(bad);
}

TEST(SdlAudio, AClipThatCannotBeDecodedIsLoggedOnceAndStaysSilent) {
    TempDir dir;
    std::ofstream(dir / "broken.wav", std::ios::binary) << "RIFF\x10\0\0\0WAVEjunk";
    engine::SdlAudio audio;
    if (!audio.open()) GTEST_SKIP() << "no audio driver here";
    LogCapture log;
    // Two files played twice each make four failures but two log lines, so a failure is remembered
    // per file, looped or not.
    for (const char* name : {"broken.wav", "missing.wav"}) {
        engine::AudioClip clip{name, (dir / name).string(), 0.0f};
        EXPECT_EQ(audio.Play(clip, false, 1.0f), -1);
        EXPECT_EQ(audio.Play(clip, true, 1.0f), -1);
    }
    std::string text = log.text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
}

TEST(SdlAudio, WithoutADeviceItStartsSilentWithOneLine) {
    const char* previous = getenv("SDL_AUDIODRIVER");
    // Copied because the setenv below may invalidate the pointer from getenv.
    std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    {
        // The inner scope destroys the audio before the log is read, so lines written on shutdown
        // count too.
        engine::SdlAudio audio;
        EXPECT_FALSE(audio.open());
        engine::AudioClip clip{"x", "/nonexistent.wav", 0.0f};
        EXPECT_EQ(audio.Play(clip, false, 1.0f), -1);
        audio.Stop(0);
    }
    std::string text = log.text();
    EXPECT_NE(text.find("silent"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    // An unset variable is not the same as an empty one, so it is removed rather than set to "".
    if (previous)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace backend_test
