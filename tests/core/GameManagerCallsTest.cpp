// The play-scene manager's calls that the scene's buttons bind: the button sound and the
// background-music restart.
#include "ShellFixture.h"
#include "audio/AudioManager.h"
#include "core/GameManager.h"
#include "core/UserData.h"
#include "platform/audio/AudioSource.h"

namespace br::test {
namespace {

// Tests two manager calls against a real AudioManager holding two clips, watching each sound's own
// source to see whether it plays or is paused.
class GameManagerCalls : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        GameObject* o = world->CreateObject("Audio");
        // Kept inactive while the sounds, mixer group and shared source are filled in. The manager
        // plays the music as soon as it is enabled, so the object is switched on only once the
        // setup is complete.
        o->SetActive(false);
        am = o->AddComponent<AudioManager>();
        am->mixerGroup = {"SFX"};
        am->sounds = {Entry("bg", Clip("bg", 30), true), Entry("Button", Clip("Button", 0.3f))};
        am->audioResource = world->CreateObject("Shared", &o->transform())->AddComponent<AudioSource>();
        am->audioResource->playOnAwake = false;
        o->SetActive(true);
        gm = world->CreateObject("GameManager")->AddComponent<GameManager>();
    }
    static Sound Entry(const std::string& name, ClipPtr clip, bool loop = false) {
        Sound s;
        s.name = name;
        s.clip = std::move(clip);
        s.loop = loop;
        return s;
    }
    // Index 0 is the music and index 1 the button sound, in the order SetUp lists them. SetUp
    // assigns no source, so these work only once the enabled manager has supplied one.
    AudioSource& Bg() { return *am->sounds[0].source; }
    AudioSource& Button() { return *am->sounds[1].source; }

    AudioManager* am = nullptr;
    GameManager* gm = nullptr;
};

TEST_F(GameManagerCalls, PlayBtnSoundPlaysTheButtonSound) {
    ASSERT_FALSE(Button().isPlaying());
    gm->PlayBtnSound();
    EXPECT_TRUE(Button().isPlaying());
}

TEST_F(GameManagerCalls, CheckbgSoundStatusPausesTheMusicAndPlaysItWhenSoundIsOn) {
    ASSERT_TRUE(Bg().isPlaying()) << "the manager plays the music when it is enabled";
    // With sound on, the pause is followed by a play, so the music must end up running and not
    // left paused.
    gm->CheckbgSoundStatus();
    EXPECT_TRUE(Bg().isPlaying());
    EXPECT_FALSE(Bg().paused());

    UserData::_isSound = 0; // sound switched off: the pause holds, the play is gated
    gm->CheckbgSoundStatus();
    EXPECT_TRUE(Bg().paused());
    EXPECT_FALSE(Bg().isPlaying());
}

} // namespace
} // namespace br::test
