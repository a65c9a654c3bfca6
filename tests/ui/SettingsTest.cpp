// The settings popup as shipped (assets/templates/settings_popup.json) over the shipped sound
// catalogue, tapped through the real pointer path.
#include "ShellFixture.h"
#include "audio/AudioController.h"
#include "audio/AudioManager.h"
#include "core/UserData.h"
#include "platform/engine/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "ui/Setting.h"
#include "ui/SettingBtn.h"

namespace br::test {
namespace {

// Runs the popup together with the real audio manager, so a tap can be checked in the stored flag,
// in the switch and in the playing music.
class SettingsPopup : public ShellTest {
protected:
    // Opens the popup; with `stored` the three flags are written first (nullopt: a fresh install).
    void Open() {
        // The objects are built on the first call only. Later calls switch the same popup on
        // again, so its switches carry their state from one opening to the next.
        if (!canvas) {
            canvas = world->CreateObject("Canvas");
            canvas->AddComponent<Canvas>();
            canvas->AddComponent<RectTransform>()->Stretch();
            audio = Place("audio_manager");
            popup = Place("settings_popup");
            ASSERT_TRUE(audio && popup);
            popup->transform().SetParent(&canvas->transform(), false);
            Frames(1); // the controller starts the music
        }
        popup->SetActive(true);
        Frames(1);
    }
    // The lookup is not checked, so Open() must have run and the row must exist by that name.
    SettingBtn& Btn(const char* row) { return *Find(*popup, row)->GetComponent<SettingBtn>(); }
    Toggle& Switch(const char* row) { return *Btn(row)._iconOn; }
    // Valid only once the audio controller has published its Instance, which Open() allows for
    // with a frame before the popup is shown.
    AudioSource& Music() { return *AudioController::Instance->_audioSource; }
    void Close() {
        popup->SetActive(false);
        Frames(1);
    }

    GameObject* canvas = nullptr;
    GameObject* audio = nullptr;
    GameObject* popup = nullptr;
};

TEST_F(SettingsPopup, TheRowsShowTheirOwnFlagEachTimeThePopupOpens) {
    Open();
    for (const char* row : {"Music", "Sound", "Vibration"})
        EXPECT_TRUE(Switch(row).isOn()) << row << ", fresh install";
    EXPECT_EQ(&Btn("Music")._parent->gameObject(), popup);
    Close();

    struct Case {
        int music, sound, vibration;
        bool musicOn, soundOn, vibrationOn; // from all on; a value other than 0 and 1 leaves it
    };
    // The second case is the inverse of the first, so each switch is seen both on and off. The
    // flags change while the popup is closed, which leaves the refresh to the opening itself.
    for (Case c : {Case{0, 1, 0, false, true, false}, Case{1, 0, 1, true, false, true}}) {
        UserData::_isMusic = c.music;
        UserData::_isSound = c.sound;
        UserData::_isVibration = c.vibration;
        Open();
        EXPECT_EQ(Switch("Music").isOn(), c.musicOn);
        EXPECT_EQ(Switch("Sound").isOn(), c.soundOn);
        EXPECT_EQ(Switch("Vibration").isOn(), c.vibrationOn);
        Close();
    }
    // The last case left sound off and music on. Reading any nonzero value as on would turn sound
    // on, and reading anything but 1 as off would turn music off; neither may happen.
    UserData::_isSound = 7;  // shown off before: stays off
    UserData::_isMusic = -1; // shown on before: stays on
    LogCapture log;
    Open();
    EXPECT_FALSE(Switch("Sound").isOn());
    EXPECT_TRUE(Switch("Music").isOn());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Enable"));
}

TEST_F(SettingsPopup, AClickStoresOneWhenTheFlagWasNotOneElseZeroAndTouchesOnlyItsOwnFlag) {
    struct Case {
        const char* row;
        const char* key;
        std::optional<int> before; // nullopt: never stored
        int after;
    };
    // The cases share one open popup, so order matters. The never-stored case must come before
    // anything writes is_Sound; its tap stores 0, as if the missing flag had been 1. In the third
    // case the switch is already on and must stay on, because 5 becomes 1.
    const Case cases[] = {{"Sound", "is_Sound", std::nullopt, 0},
                          {"Sound", "is_Sound", 0, 1},
                          {"Sound", "is_Sound", 5, 1},
                          {"Vibration", "is_Vibration", 1, 0},
                          {"Vibration", "is_Vibration", -2, 1},
                          {"Music", "is_Music", 1, 0},
                          {"Music", "is_Music", 3, 1}};
    Open();
    for (const Case& c : cases) {
        if (c.before) PlayerPrefs::SetInt(c.key, *c.before);
        // Read after the starting value is written and before the tap, so a difference later can
        // come only from the tap.
        int others[3] = {UserData::_isMusic, UserData::_isSound, UserData::_isVibration};
        Tap(*Find(*popup, c.row));
        // No case stores -99, so a key the tap failed to write shows up as a mismatch.
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -99), c.after) << c.row << " from " << c.before.value_or(-99);
        EXPECT_EQ(Switch(c.row).isOn(), c.after == 1) << c.row;
        int now[3] = {UserData::_isMusic, UserData::_isSound, UserData::_isVibration};
        const char* keys[3] = {"is_Music", "is_Sound", "is_Vibration"};
        for (int i = 0; i < 3; ++i) {
            if (std::string(c.key) == keys[i]) continue;
            EXPECT_EQ(now[i], others[i]) << c.row << " changed " << keys[i];
        }
    }
    EXPECT_TRUE(store->HasPendingWrites()) << "the flags are written without a flush";
}

TEST_F(SettingsPopup, TheMusicRowStopsAndRestartsTheBackgroundTrackAtOnce) {
    Open();
    AudioSource& music = Music();
    AudioManager& catalogue = *AudioManager::instance;
    // The controller and the catalogue drive one and the same source, so stopping the music
    // through either is visible through both.
    ASSERT_EQ(&music, catalogue.sounds[0].source.Get()) << "the music is the catalogue's \"bg\"";
    ASSERT_TRUE(music.isPlaying());
    EXPECT_EQ(music.clip()->name, "bg");

    Tap(*Find(*popup, "Music"));
    EXPECT_FALSE(music.isPlaying());
    EXPECT_FALSE(Btn("Music")._isOn);
    Tap(*Find(*popup, "Music"));
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(music.loop());
    EXPECT_TRUE(Btn("Music")._isOn);
    EXPECT_EQ(UserData::_isMusic, 1);

    // Sound and vibration only change later uses: a playing sound plays on.
    catalogue.Play("Button");
    AudioSource& button = *catalogue.sounds[1].source;
    // Switching sound off does not stop what is already playing; the flag takes effect at the next
    // Play().
    Tap(*Find(*popup, "Sound"));
    EXPECT_TRUE(button.isPlaying());
    EXPECT_TRUE(music.isPlaying()) << "the sound row leaves the music alone";
    // Stopped by hand first, so that if the source were playing after the next line, only the new
    // Play() could have started it.
    button.Stop();
    catalogue.Play("Button");
    EXPECT_FALSE(button.isPlaying());
}

TEST_F(SettingsPopup, TheMusicPlaysAtTheLevelVolumeWhicheverPathStartedIt) {
    // Sound effects off at launch: only the music path starts the track.
    PlayerPrefs::SetInt("is_Sound", 0);
    Open();
    AudioSource& music = Music();
    ASSERT_TRUE(music.isPlaying());
    EXPECT_FLOAT_EQ(music.volume(), 0.45f);
    // Two taps switch the music off and on again, which restarts the track from the settings
    // instead of at launch.
    Tap(*Find(*popup, "Music"));
    Tap(*Find(*popup, "Music"));
    ASSERT_TRUE(music.isPlaying());
    EXPECT_FLOAT_EQ(music.volume(), 0.45f) << "switched back on in the settings";
    // Play() starts nothing while the sound flag is off, so the flag is restored before the
    // catalogue path is tried.
    PlayerPrefs::SetInt("is_Sound", 1);
    AudioManager::instance->Play("bg");
    EXPECT_FLOAT_EQ(music.volume(), 0.45f);
}

TEST_F(SettingsPopup, SetUpCloseAndThePrivacyPolicy) {
    world->settings()["deployment"]["privacyPolicyUrl"] = "https://bladerail.example/privacy";
    Open();
    Setting& setting = *popup->GetComponent<Setting>();
    // The flag is written directly, without a tap, so the music can only follow it through
    // SetUpSettingPopup().
    UserData::_isMusic = 0;
    setting.SetUpSettingPopup();
    EXPECT_FALSE(Music().isPlaying());
    UserData::_isMusic = 1;
    setting.SetUpSettingPopup();
    EXPECT_TRUE(Music().isPlaying());

    // Drops calls recorded while opening, since the check below compares the whole list with a
    // single browser call.
    calls.clear();
    Tap(*Find(*popup, "PrivacyPolicy"));
    EXPECT_EQ(Names(), std::vector<std::string>{"browser:https://bladerail.example/privacy"});
    Tap(*Find(*popup, "Close"));
    EXPECT_FALSE(popup->activeSelf());
    // activeSelf() reads the row's own switch and not its parent's, so the check still means
    // something with the popup already closed.
    EXPECT_FALSE(Find(*popup, "PrivacyChoices")->activeSelf())
        << "no consent to change outside the regulated area";
}

} // namespace
} // namespace br::test
