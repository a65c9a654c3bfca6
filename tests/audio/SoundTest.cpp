// The sound catalogue, the settings controller and the haptic gates.
#include "ShellFixture.h"
#include "audio/AudioController.h"
#include "audio/AudioManager.h"
#include "audio/HeavyImpact.h"
#include "audio/LevelMusic.h"
#include "audio/SoundManager.h"
#include "core/UserData.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Log.h"
#include "platform/store/PlayerPrefs.h"

namespace br::test {
namespace {

// Builds one catalogue row. Its source stays unset here; AudioManager supplies it when its object
// is switched on.
Sound Entry(const std::string& name, ClipPtr clip, bool loop = false) {
    Sound s;
    s.name = name;
    s.clip = std::move(clip);
    s.loop = loop;
    return s;
}

// A catalogue with "bg" (looping), "Button" and a second "Button" entry that must never play.
class Catalogue : public ShellTest {
protected:
    // The base set-up has to come first, since the world is used right after it.
    void SetUp() override {
        ShellTest::SetUp();
        GameObject* o = world->CreateObject("Audio");
        o->SetActive(false); // fields first, then created, as when loaded from data
        am = o->AddComponent<AudioManager>();
        am->mixerGroup = {"SFX"};
        am->sounds = {Entry("bg", bg, true), Entry("Button", click), Entry("Button", Clip("shadowed"))};
        GameObject* shared = world->CreateObject("Shared", &o->transform());
        am->audioResource = shared->AddComponent<AudioSource>();
        // The shared source has to be silent until a test plays a clip, because the voice count
        // check expects exactly one voice.
        am->audioResource->playOnAwake = false;
        // Switching the object on creates the manager, which claims the instance slot and gives
        // the entries their sources. SourceOf() is usable only after this.
        o->SetActive(true);
    }
    // Index 0 is "bg", 1 the "Button" that plays and 2 the shadowed one. There is no range or null
    // check.
    AudioSource& SourceOf(size_t entry) { return *am->sounds[entry].source; }

    ClipPtr bg = Clip("bg", 30), click = Clip("Button", 0.3f);
    AudioManager* am = nullptr;
};

TEST_F(Catalogue, EveryEntryGetsItsOwnSourceRoutedToTheCatalogueGroupAndTheCatalogueStays) {
    ASSERT_EQ(AudioManager::instance.Get(), am);
    // The object has moved to the persistent home, so it outlives its scene and a later load meets
    // an instance that is already there.
    EXPECT_EQ(am->gameObject().homeInternal(), GameObject::Home::Persistent);
    std::vector<AudioSource*> made;
    for (size_t i = 0; i < am->sounds.size(); ++i) {
        AudioSource& s = SourceOf(i);
        made.push_back(&s);
        EXPECT_EQ(&s.gameObject(), &am->gameObject());
        EXPECT_EQ(s.clip(), am->sounds[i].clip);
        EXPECT_EQ(s.loop(), am->sounds[i].loop);
        EXPECT_EQ(s.outputAudioMixerGroup().name, "SFX");
        EXPECT_FALSE(s.isPlaying());
    }
    EXPECT_NE(made[0], made[1]);

    // A second catalogue (the next load of the play scene) removes its whole object.
    GameObject* again = world->CreateObject("Audio again");
    again->SetActive(false);
    // Added ahead of the SoundManager, so the duplicate check can remove the object before that
    // component's turn comes.
    auto* second = again->AddComponent<AudioManager>();
    second->sounds = {Entry("bg", bg)};
    auto* sm = again->AddComponent<SoundManager>();
    again->SetActive(true);
    Ref<GameObject> gone(again);
    // No frame runs between switching on and these checks: the duplicate has to go at once, not at
    // the end of a frame.
    EXPECT_EQ(AudioManager::instance.Get(), am);
    EXPECT_FALSE(gone);
    EXPECT_FALSE(sm->awokenInternal()) << "the duplicate's other components are never created";
}

TEST_F(Catalogue, PlayIsGatedByTheSoundSwitchReadAtEveryCall) {
    struct Case {
        const char* label;
        std::optional<int> stored;
        bool plays;
    };
    // The fresh install has to stay first: once a case has written the switch, nothing here unsets
    // it. A switch never written counts as on; a written one only when it is exactly 1.
    const Case cases[] = {{"fresh install", std::nullopt, true},
                          {"on", 1, true},
                          {"off", 0, false},
                          {"neither 0 nor 1", 2, false},
                          {"negative", -1, false}};
    for (const Case& c : cases) {
        // Without this the sound started by an earlier case could still be playing and make "off"
        // look wrong.
        SourceOf(1).Stop();
        if (c.stored) UserData::_isSound = *c.stored;
        // A capture per case, so a warning from an earlier one can't satisfy this one.
        LogCapture log;
        am->Play("Button");
        EXPECT_EQ(SourceOf(1).isPlaying(), c.plays) << c.label;
        EXPECT_FALSE(SourceOf(2).isPlaying()) << c.label << ": only the first entry of a name plays";
        am->Play("NoSuchSound");
        EXPECT_EQ(log.Contains(LogLevel::Warning, "Sound: NoSuchSound not found!"), c.plays)
            << c.label << ": with sound off nothing is looked up, so nothing is logged";
    }
}

TEST_F(Catalogue, SwitchingSoundOffLeavesAPlayingSoundAndPauseStillWorks) {
    am->Play("bg");
    am->Play("Button");
    // The switch is read when Play() is called, so sounds already running aren't affected.
    UserData::_isSound = 0;
    EXPECT_TRUE(SourceOf(0).isPlaying());
    EXPECT_TRUE(SourceOf(1).isPlaying());

    am->Pause("bg");
    EXPECT_TRUE(SourceOf(0).paused());
    EXPECT_FALSE(SourceOf(0).isPlaying());
    am->Play("bg"); // the level manager's replay is refused while sound is off
    EXPECT_FALSE(SourceOf(0).isPlaying());

    LogCapture log;
    // Sound is still off, yet the warning comes: unlike Play(), Pause() looks the name up whatever
    // the switch says.
    am->Pause("button");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Sound: button not found!"))
        << "names compare case-sensitively";
}

TEST_F(Catalogue, BgIsSetTo045EveryTimeItPlaysOtherEntriesKeepTheirVolume) {
    // Both start away from 0.45, so a volume that was set can be told from one that was left
    // alone.
    SourceOf(0).SetVolume(1);
    SourceOf(1).SetVolume(0.9f);
    am->Play("bg");
    EXPECT_FLOAT_EQ(SourceOf(0).volume(), 0.45f);
    // Moved away again to show that the second Play() sets the volume too, not just the first.
    SourceOf(0).SetVolume(0.1f);
    am->Play("bg");
    EXPECT_FLOAT_EQ(SourceOf(0).volume(), 0.45f);
    am->Play("Button");
    EXPECT_FLOAT_EQ(SourceOf(1).volume(), 0.9f);
}

TEST_F(Catalogue, ClipsShareOneSourceSoTheLaterClipCutsTheEarlierOne) {
    auto& audio = world->GetSystem<AudioSystem>();
    ClipPtr body = Clip("hit body", 1), head = Clip("hit head", 1);
    am->PlayOneShotSound(body);
    am->PlayOneShotSound(head); // same frame
    EXPECT_EQ(am->audioResource->clip(), head);
    EXPECT_TRUE(am->audioResource->isPlaying());
    // Overlapping one-shots would count 2 here. The catalogue replaces the clip on its one shared
    // source, so the body hit is lost when both come in the same frame.
    EXPECT_EQ(audio.voiceCount(), 1u) << "the first clip was cut off";

    // The frames let the playing position move on, so a time near zero afterwards shows a restart.
    Frames(3);
    am->PlayOneShotSound(head); // the same clip again restarts it
    EXPECT_LT(am->audioResource->time(), 0.01f);

    UserData::_isSound = 0;
    am->PlayOneShotSound(body);
    EXPECT_EQ(am->audioResource->clip(), head) << "with sound off the shared source is left alone";
}

// A settings controller on an object with its music source, plus effect and loop sources.
class Controller : public ShellTest {
protected:
    // Builds the object switched off, fills the fields and then switches it on, so the controller
    // finds them set when it is created. Each call overwrites `music`, which then refers to the
    // newest controller's source.
    AudioController* Make(const std::string& name) {
        GameObject* o = world->CreateObject(name);
        o->SetActive(false);
        music = o->AddComponent<AudioSource>();
        music->playOnAwake = false;
        auto* c = o->AddComponent<AudioController>();
        c->_listMusic = {theme};
        c->_listSound = {Clip("button"), Clip("camera")};
        // Eleven entries make 0 to 10 the valid indices, and 11 the first one out of range.
        c->_listSound.resize(11, Clip("other"));
        // The sources and effects are children, so destroying the controller's object removes them
        // as well and nothing leaks into the next case.
        c->_drawAudioSource = world->CreateObject("Draw", &o->transform())->AddComponent<AudioSource>();
        c->secondrySource = world->CreateObject("Loop", &o->transform())->AddComponent<AudioSource>();
        c->winParticle = world->CreateObject("Win", &o->transform());
        c->highlightParticle = world->CreateObject("Sparkle", &o->transform());
        o->SetActive(true);
        return c;
    }
    ClipPtr theme = Clip("theme", 60);
    AudioSource* music = nullptr;
};

TEST_F(Controller, StartPlaysTheMusicOnlyWhenTheMusicSwitchIsExactlyOne) {
    struct Case {
        std::optional<int> stored; // nullopt: never written (the first case, a fresh install)
        bool plays;
    };
    // As with the sound switch, the never-written case can only be tested before another case
    // stores a value.
    for (Case c : {Case{std::nullopt, true}, Case{1, true}, Case{0, false}, Case{3, false}}) {
        if (c.stored) UserData::_isMusic = *c.stored;
        AudioController* ac = Make("Controller");
        // A foreign clip is left playing so that both results show: with the switch on Start has
        // to replace it, with the switch off it has to silence it.
        music->SetClip(Clip("left over"));
        music->Play(); // whatever the source did before, Start decides
        // Start runs in this frame, after the leftover clip has begun to play.
        Frames(1);
        EXPECT_EQ(ac->_audioSource.Get(), music);
        EXPECT_EQ(music->isPlaying(), c.plays) << c.stored.value_or(-99);
        if (c.plays) {
            EXPECT_EQ(music->clip(), theme);
            EXPECT_TRUE(music->loop());
        }
        world->Destroy(&ac->gameObject());
        // The slot has to be empty before the next round, or the new controller would count as a
        // duplicate and remove its own object.
        Frames(1);
        EXPECT_FALSE(AudioController::Instance) << "the slot empties with its occupant";
    }
}

TEST_F(Controller, ASecondControllerRemovesItsOwnObject) {
    AudioController* first = Make("First");
    AudioController* second = Make("Second");
    Ref<GameObject> secondObject(&second->gameObject());
    EXPECT_EQ(AudioController::Instance.Get(), first);
    EXPECT_FALSE(secondObject);
}

// Counts how often its object is switched on: a restarted effect is switched off and on again.
struct EnableCounter : Component {
    int enables = 0;
    void OnEnable() override { ++enables; }
};

TEST_F(Controller, EffectsFollowTheSoundSwitchButTheWinAndSparkleEffectsAlwaysRestart) {
    AudioController* ac = Make("Controller");
    Frames(1);
    // The object is already on, so adding the counter counts one enable at once. A restart, off
    // and on again, brings it to 2.
    auto* win = ac->winParticle->AddComponent<EnableCounter>();
    auto* sparkle = ac->highlightParticle->AddComponent<EnableCounter>();
    // Switching off adds nothing to the count of 1, and the single switch-on in PlaySound() brings
    // it to 2. Both effects therefore end on the same number by different routes.
    ac->highlightParticle->SetActive(false); // an effect that is off is simply switched on

    UserData::_isSound = 0;
    ac->PlaySound(Config::SOUND_INDEX::WIN, 1);
    EXPECT_EQ(win->enables, 2) << "switched off and on again";
    EXPECT_FALSE(ac->_drawAudioSource->isPlaying()) << "with sound off only the effect restarts";

    UserData::_isSound = 1;
    auto& audio = world->GetSystem<AudioSystem>();
    // Music is playing by default on a fresh install, so the voices are compared with a baseline
    // and not with a fixed number.
    size_t before = audio.voiceCount();
    ac->PlaySound(Config::SOUND_INDEX::SPARKLE, 0.5f);
    // The second effect goes to the same source right after the first. Unlike the catalogue's
    // shared source, this one keeps both, which gives two more voices.
    ac->PlaySound(Config::SOUND_INDEX::BUTTON, 1);
    EXPECT_EQ(sparkle->enables, 2);
    EXPECT_EQ(win->enables, 2) << "other indices leave the effects alone";
    EXPECT_EQ(audio.voiceCount(), before + 2) << "effects are true one-shots over each other";
    EXPECT_TRUE(ac->_drawAudioSource->isPlaying());
    ac->StopSound();
    EXPECT_FALSE(ac->_drawAudioSource->isPlaying());
}

TEST_F(Controller, MusicAndTheLoopingEffectStartAndStopOnRequest) {
    // Music is switched off first so that Start leaves the source silent, and whatever plays later
    // comes from the explicit calls.
    UserData::_isMusic = 0;
    AudioController* ac = Make("Controller");
    Frames(1);
    ASSERT_FALSE(music->isPlaying());
    ac->PlayMusic(true); // the caller decides: the switch is not consulted
    EXPECT_TRUE(music->isPlaying());
    ac->PlayMusic(false);
    EXPECT_FALSE(music->isPlaying());
    // Started again so that StopMusic() has something to stop.
    ac->PlayMusic(true);
    ac->StopMusic();
    EXPECT_FALSE(music->isPlaying());

    ac->PlayDrawSound(1);
    EXPECT_EQ(ac->secondrySource->clip(), ac->_listSound[1]);
    EXPECT_TRUE(ac->secondrySource->loop());
    EXPECT_TRUE(ac->secondrySource->isPlaying());
    ac->StopDrawSound();
    // Stopping also clears the loop flag that PlayDrawSound() set, so the source doesn't stay in
    // loop mode.
    EXPECT_FALSE(ac->secondrySource->loop());
    EXPECT_FALSE(ac->secondrySource->isPlaying());

    LogCapture log;
    // The list ends at index 10. One past it has to give a warning and leave the source silent,
    // not read beyond the list.
    ac->PlayDrawSound(11);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no sound at index 11"));
    EXPECT_FALSE(ac->secondrySource->isPlaying());
}

TEST_F(Controller, VibrationAndHeavyImpactPulseOnlyWhileTheVibrationSwitchIsOne) {
    // One controller serves all the cases, so the switch has to be read at each call and not
    // remembered from creation.
    AudioController* ac = Make("Controller");
    struct Case {
        std::optional<int> stored;
        bool pulses;
    };
    for (Case c : {Case{std::nullopt, true}, Case{1, true}, Case{0, false}, Case{2, false}}) {
        if (c.stored) UserData::_isVibration = *c.stored;
        // Recorded calls accumulate, and the comparison below covers the whole list: one pulse
        // from each call, in this order.
        calls.clear();
        ac->Vibrate();
        // A free function that doesn't go through the controller, yet it has to obey the same
        // switch.
        PlayHeavyImpact();
        using Calls = std::vector<std::string>;
        EXPECT_EQ(Names(), (c.pulses ? Calls{"haptic:Vibrate", "haptic:HeavyImpact"} : Calls{}))
            << c.stored.value_or(-99);
    }
}

} // namespace
} // namespace br::test

namespace br::test {
namespace {

// The snow levels play their own loop on the "bg" entry; the others its own clip, also after a
// snow level (the catalogue outlives the scene); a loop that was playing goes on with the new clip.
TEST_F(Catalogue, LevelMusicPutsTheSnowLoopOnBgOnSnowLevelsOnly) {
    ClipPtr snow = Clip("bg_snow", 20);
    struct Case {
        int level;
        bool snowy;
    };
    // Snowy and plain levels alternate on one catalogue. Levels 0 and 2 each follow a snowy one,
    // so they show the entry's own clip coming back and not merely staying in place.
    for (Case c : {Case{1, true}, Case{0, false}, Case{4, true}, Case{2, false}}) {
        SCOPED_TRACE(c.level);
        PlayerPrefs::SetInt("level", c.level);
        // The loop is already running when LevelMusic appears, so the change of clip happens on a
        // playing source, which has to be playing still afterwards.
        am->Play("bg");
        ASSERT_TRUE(SourceOf(0).isPlaying());
        GameObject* o = world->CreateObject("LevelMusic");
        // The clip is set before the next frame, in which the component starts and reads it.
        o->AddComponent<LevelMusic>()->snowClip = snow;
        Frames(1);
        EXPECT_EQ(SourceOf(0).clip(), c.snowy ? snow : bg);
        EXPECT_TRUE(SourceOf(0).isPlaying());
        world->Destroy(o);
        Frames(1);
    }
}

// The plain clip player: each operation plays on its own source, whatever the player's switches.
class PlainPlayer : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        UserData::_isSound = 0; // the switches gate the catalogue, never this player
        GameObject* o = world->CreateObject("Sound");
        o->SetActive(false);
        sm = o->AddComponent<SoundManager>();
        // The loop walks over the addresses of the three fields, so each gets a source of its own
        // on a separate child object. That separation lets the tests check that one operation
        // leaves the others alone.
        for (auto* slot : {&sm->Audio_Source_1, &sm->Audio_Source_2, &sm->My_AudioSource}) {
            auto* source = world->CreateObject("Source", &o->transform())->AddComponent<AudioSource>();
            // Silent on activation, so whatever plays later was started by the call under test.
            source->playOnAwake = false;
            *slot = source;
        }
        sm->Gp_Bg = Clip("bg", 30);
        o->SetActive(true);
    }
    AudioSource& One() { return *sm->Audio_Source_1; }
    AudioSource& Two() { return *sm->Audio_Source_2; }
    AudioSource& Mine() { return *sm->My_AudioSource; }
    SoundManager* sm = nullptr;
};

TEST_F(PlainPlayer, OneShotsPlayOnTheirOwnSourceAndCutOffWhatItPlayed) {
    ClipPtr hit = Clip("hit"), swish = Clip("swish"), ding = Clip("ding");
    sm->PlayOneShotSounds(hit);
    EXPECT_EQ(One().clip(), hit);
    EXPECT_TRUE(One().isPlaying());
    EXPECT_FALSE(Two().isPlaying());
    EXPECT_FALSE(Mine().isPlaying());

    sm->PlayOneShotSounds1(swish);
    EXPECT_EQ(Two().clip(), swish);
    EXPECT_TRUE(Two().isPlaying());
    EXPECT_EQ(One().clip(), hit) << "the second one-shot source leaves the first alone";

    // The first source is still on "hit"; the new clip takes its place on the same source.
    sm->PlayOneShotSounds(ding);
    EXPECT_EQ(One().clip(), ding);
    EXPECT_TRUE(One().isPlaying());
}

TEST_F(PlainPlayer, TheMusicSourcePlaysTheBackgroundALoopAtAVolumeOrAClipOnce) {
    sm->PlayAudio();
    EXPECT_EQ(Mine().clip(), sm->Gp_Bg);
    EXPECT_TRUE(Mine().isPlaying());

    ClipPtr theme = Clip("theme", 60);
    // Volume and loop are set along with the clip, and both stay on the source after the call. The
    // next clip has to deal with what this one left behind.
    sm->PlayAudioLoop(theme, 0.3f, true);
    EXPECT_EQ(Mine().clip(), theme);
    EXPECT_TRUE(Mine().isPlaying());
    EXPECT_FLOAT_EQ(Mine().volume(), 0.3f);
    EXPECT_TRUE(Mine().loop());

    ClipPtr jingle = Clip("jingle", 2);
    sm->PlayAudioo(jingle);
    EXPECT_EQ(Mine().clip(), jingle);
    EXPECT_TRUE(Mine().isPlaying());
    EXPECT_FALSE(Mine().loop()) << "a clip played once does not loop after a loop";

    // Changes the music source alone and needs no new Play call.
    sm->SetVolume(0.8f);
    EXPECT_FLOAT_EQ(Mine().volume(), 0.8f);
    // Checked at the end, so it covers all the music calls above: none of them touched a one-shot
    // source.
    EXPECT_FALSE(One().isPlaying());
    EXPECT_FALSE(Two().isPlaying());
}

} // namespace
} // namespace br::test
