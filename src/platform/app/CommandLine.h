#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace br {

// The options of the one binary. Parse failures give a message for the user, never a crash.
struct CommandLine {
    bool headless = false;
    bool bot = false;
    std::string botStyle;    // --bot=STYLE; empty: the autoplayer's default style
    bool botConsents = true; // --bot-refuses-consent: the autoplayer answers the consent form with no
    bool validate = false;
    bool help = false;
    std::string scenario;
    std::string screenshot;
    int frames = -1; // -1: not given
    std::string dataDir;
    std::string config;
    std::string scene;                     // start in this scene instead of build position 0
    std::vector<std::string> sceneFolders; // --scene-dir: more folders to look for scenes in
    std::vector<std::string> clicks; // widgets or objects to tap, one every 30 frames from frame clickFrom
    int clickFrom = 30;              // frame of the first click (screenshots of a moment late in a level)
    std::optional<uint32_t> seed;
    int width = 540, height = 960;

    // Returns nullopt and sets `error` for an unknown option or a bad value.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};

} // namespace br
