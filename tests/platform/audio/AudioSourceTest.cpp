#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <unistd.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RegisterAudio.h"
#include "platform/audio/synth/Synth.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace br::test {
namespace {

// Remembers what the audio system tells the device, voice by voice.
class RecordingOutput : public AudioOutput {
public:
    struct State {
        std::string clip;
        bool loop = false, paused = false, stopped = false;
        float volume = 0;
    };
    explicit RecordingOutput(std::map<int, State>& log) : log_(log) {}
    void Start(int v, const AudioClip& c, bool loop, float volume) override {
        log_[v] = {c.name, loop, false, false, volume};
    }
    void Stop(int v) override { log_[v].stopped = true; }
    void SetPaused(int v, bool p) override { log_[v].paused = p; }
    void SetVolume(int v, float volume) override { log_[v].volume = volume; }

private:
    std::map<int, State>& log_;
};

// A silent clip of the given length, written once per test process (tests run side by side, so
// each process has a folder of its own: a clip half written by another would fail to open).
ClipPtr Clip(const std::string& name, float seconds) {
    auto dir =
        std::filesystem::temp_directory_path() / ("bladerail_audio_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / (name + ".wav")).string();
    synth::WriteWav(path, std::vector<float>(static_cast<size_t>(seconds * synth::kSampleRate), 0.0f));
    std::string error;
    ClipPtr c = AudioClip::Open(name, path, &error);
    EXPECT_TRUE(c) << error;
    return c;
}

class Sources : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAudioTypes(TypeRegistry::Get());
        world.GetSystem<AudioSystem>().SetOutput(std::make_unique<RecordingOutput>(device));
        source = world.CreateObject("Speaker")->AddComponent<AudioSource>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(0.1f);
    }
    AudioSystem& audio() { return world.GetSystem<AudioSystem>(); }

    std::map<int, RecordingOutput::State> device; // outlives the world, whose audio system writes to it
    World world;
    AudioSource* source = nullptr;
    ClipPtr one = Clip("one", 1.0f), two = Clip("two", 0.5f);
};

TEST_F(Sources, ClipsReadTheirLength) {
    EXPECT_NEAR(one->length, 1.0f, 1e-4f);
    EXPECT_EQ(one->frequency, synth::kSampleRate);
    std::string error;
    EXPECT_FALSE(AudioClip::Find("no such clip", &error));
    EXPECT_NE(error.find("unknown audio clip"), std::string::npos);
    // The build synthesises the game's sounds: a named one is found by its name.
    ClipPtr knife = AudioClip::Find("KnifeThrow", &error);
    ASSERT_TRUE(knife) << error;
    EXPECT_GT(knife->length, 0.1f);
}

TEST_F(Sources, PlayingRunsWithTheFramesAndEnds) {
    source->SetClip(one);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Frames(4);
    EXPECT_NEAR(source->time(), 0.4f, 1e-4f);
    Frames(7);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0);
    EXPECT_TRUE(device.at(1).stopped);
}

TEST_F(Sources, LoopingWrapsAndTimeScaleDoesNotSlowSound) {
    world.time().timeScale = 0.1f;
    source->SetClip(two);
    source->SetLoop(true);
    source->Play();
    Frames(7);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
    EXPECT_TRUE(device.at(1).loop);
}

TEST_F(Sources, APausedSourceResumesWhereItStopped) {
    source->SetClip(one);
    source->Play();
    Frames(3);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(device.at(1).paused);
    Frames(5);
    EXPECT_NEAR(source->time(), 0.3f, 1e-4f);
    source->Play(); // Play on a paused source resumes it
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(device.at(1).paused);
    EXPECT_EQ(device.size(), 1u);
    Frames(2);
    EXPECT_NEAR(source->time(), 0.5f, 1e-4f);
    source->Pause();
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(Sources, ASharedSourceCutsThePreviousClipButOneShotsOverlap) {
    // The catalogue's clip source: set the clip and play it, so the new clip cuts the old one.
    source->SetClip(one);
    source->Play();
    source->SetClip(two);
    source->Play();
    EXPECT_EQ(audio().voiceCount(), 1u);
    EXPECT_TRUE(device.at(1).stopped);
    EXPECT_EQ(device.at(2).clip, "two");
    // One-shots play on top of the clip and of each other.
    source->PlayOneShot(one, 0.5f);
    source->PlayOneShot(two);
    EXPECT_EQ(audio().voiceCount(), 3u);
    EXPECT_FLOAT_EQ(device.at(3).volume, 0.5f);
    // Play restarts only the main clip; Stop ends everything.
    source->Play();
    EXPECT_EQ(audio().voiceCount(), 3u);
    source->Stop();
    EXPECT_EQ(audio().voiceCount(), 0u);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(Sources, DisablingAndApplicationPauseStopAndHoldSound) {
    source->SetClip(one);
    source->Play();
    world.SetApplicationPaused(true);
    Frames(3);
    EXPECT_EQ(source->time(), 0);
    EXPECT_TRUE(device.at(1).paused);
    world.SetApplicationPaused(false);
    EXPECT_FALSE(device.at(1).paused);
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio().voiceCount(), 0u);
    source->playOnAwake = true;
    source->gameObject().SetActive(true); // enabled again with a clip: plays on awake
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(Sources, VolumeIsSourceTimesGroupTimesParents) {
    source->SetClip(one);
    source->SetOutputAudioMixerGroup({"UI"});
    source->SetVolume(0.5f);
    source->Play();
    // UI (0.9) routes to SFX (1.0), which routes to Master (1.0).
    EXPECT_NEAR(device.at(1).volume, 0.45f, 1e-5f);
    audio().SetGroupVolume("Master", 0.5f);
    EXPECT_NEAR(device.at(1).volume, 0.225f, 1e-5f);
    source->SetMute(true);
    EXPECT_EQ(device.at(1).volume, 0);
    source->SetVolume(3);
    EXPECT_EQ(source->volume(), 1);
}

TEST_F(Sources, DataNamesClipsAndGroups) {
    const TypeInfo& t = *TypeRegistry::Get().Find("AudioSource");
    struct NoRefs : RefResolver {
        GameObject* ResolveObject(const std::string&, std::string& e) override {
            e = "none";
            return nullptr;
        }
    } refs;
    EXPECT_EQ(t.FindField("clip")->set(source, "Button", refs), "");
    EXPECT_EQ(source->clip()->name, "Button");
    EXPECT_NE(t.FindField("clip")->set(source, "Buton", refs).find("unknown audio clip"), std::string::npos);
    EXPECT_EQ(t.FindField("outputAudioMixerGroup")->set(source, "Music", refs), "");
    EXPECT_NE(t.FindField("outputAudioMixerGroup")->set(source, "Muzak", refs).find("unknown mixer group"),
              std::string::npos);
    EXPECT_EQ(t.FindField("outputAudioMixerGroup")->get(source), "Music");
}

} // namespace
} // namespace br::test
