/*
 * Turns the argument list into a CommandLine, reading left to right in one pass and stopping at
 * the first error. Options that take a value consume the following argument, and numbers go
 * through one strict range-checked reader. A repeated --click or --scene-dir adds to its list in
 * order, while other repeated values replace the earlier one. Parsing only records choices; rules
 * between options are checked after the pass, and the caller decides which mode runs.
 */
#include "platform/app/CommandLine.h"

#include <charconv>

namespace br {
namespace {

// Accepts only a whole decimal number within lo..hi. Empty text, a leading space or plus sign,
// trailing characters ("30x") and values too big for long long all fail. `out` may be left unset
// or out of range on failure, so callers read it only after true.
bool ParseInt(const std::string& s, long long lo, long long hi, long long& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && out >= lo && out <= hi;
}

} // namespace

// Kept by hand next to Parse: a new option, default or allowed value has to be changed in both
// places.
const char* CommandLine::Usage() {
    return "Usage: bladerail [options]\n"
           "  (no options)          play in a window\n"
           "  --headless            run without a window, sound device or GL\n"
           "  --bot[=STYLE]         let the autoplayer play every level (windowed or with --headless);\n"
           "                        STYLE is expert (the default: sure aim, head shots) or person\n"
           "                        (a person's rhythm and aim, seeing only the screen)\n"
           "  --bot-refuses-consent the autoplayer answers the consent form with do not consent\n"
           "                        (it consents by default)\n"
           "  --scenario FILE       run a scenario file headless and print its report as JSON\n"
           "  --screenshot FILE     run --frames frames in a window and save the last one as PNG\n"
           "  --frames N            frames to run, then stop (windowed, screenshots, headless runs)\n"
           "  --size WxH            window size in pixels (default 540x960)\n"
           "  --scene NAME          start in that scene instead of the first of the build\n"
           "  --scene-dir DIR       look for scenes in DIR too, after assets/scenes (showcases,\n"
           "                        test scenes); repeatable; --validate checks its scenes too\n"
           "  --click PATH          tap that widget or object (scenario path), one every 30 frames;\n"
           "                        repeatable (screenshots of opened panels)\n"
           "  --click-from N        the first --click at frame N instead of 30\n"
           "  --validate            load every data file and report every fault\n"
           "  --data-dir DIR        folder for saved progress and service logs\n"
           "  --config FILE         settings file instead of assets/settings.json\n"
           "  --seed N              seed of the random generator\n"
           "  --help                this text\n";
}

// On nullopt `error` holds the message; on success it is left untouched. --help only sets a flag,
// so a bad option after it is still reported.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine c;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Fetches the value of the current option, or sets `error` and returns null at the end of
        // the list. The argument is taken as it stands, even if it begins with dashes: "--scene
        // --bot" asks for a scene named "--bot".
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
            // Moving `i` makes the loop skip the value. `a` is bound to the option's own element,
            // so later messages still name the option.
            return &args[++i];
        };
        if (a == "--headless")
            c.headless = true;
        else if (a == "--bot")
            c.bot = true;
        else if (a.rfind("--bot=", 0) == 0) {
            c.bot = true;
            // Drops the 6 characters of "--bot=", so "--bot=person" gives "person". An empty style
            // after the equals sign is refused; only plain --bot leaves the style empty.
            c.botStyle = a.substr(6);
            if (c.botStyle != "expert" && c.botStyle != "person") {
                error = "--bot= needs expert or person, got \"" + c.botStyle + "\"";
                return std::nullopt;
            }
        } else if (a == "--bot-refuses-consent")
            c.botConsents = false;
        else if (a == "--validate")
            c.validate = true;
        else if (a == "--help" || a == "-h")
            c.help = true;
        else if (a == "--scenario") {
            auto v = value("a file");
            if (!v) return std::nullopt;
            c.scenario = *v;
        } else if (a == "--screenshot") {
            auto v = value("a file");
            if (!v) return std::nullopt;
            c.screenshot = *v;
        } else if (a == "--data-dir") {
            auto v = value("a folder");
            if (!v) return std::nullopt;
            c.dataDir = *v;
        } else if (a == "--scene") {
            auto v = value("a scene name");
            if (!v) return std::nullopt;
            c.scene = *v;
        } else if (a == "--scene-dir") {
            auto v = value("a folder");
            if (!v) return std::nullopt;
            c.sceneFolders.push_back(*v);
        } else if (a == "--click") {
            auto v = value("an object path");
            if (!v) return std::nullopt;
            c.clicks.push_back(*v);
        } else if (a == "--click-from") {
            auto v = value("a number");
            if (!v) return std::nullopt;
            long long n;
            // The upper limit keeps the number within int for the cast below.
            if (!ParseInt(*v, 1, 10000000, n)) {
                error = "--click-from needs a whole number from 1, got \"" + *v + "\"";
                return std::nullopt;
            }
            c.clickFrom = static_cast<int>(n);
        } else if (a == "--config") {
            auto v = value("a file");
            if (!v) return std::nullopt;
            c.config = *v;
        } else if (a == "--frames") {
            auto v = value("a number");
            long long n;
            if (!v) return std::nullopt;
            // Starting at 1 keeps the field's -1 free to mean that the option was not given.
            if (!ParseInt(*v, 1, 10000000, n)) {
                error = "--frames needs a whole number from 1, got \"" + *v + "\"";
                return std::nullopt;
            }
            c.frames = static_cast<int>(n);
        } else if (a == "--seed") {
            auto v = value("a number");
            long long n;
            if (!v) return std::nullopt;
            // The limit is the largest uint32_t, so the cast keeps the value. 0 is a real seed,
            // distinct from an absent one, which stays nullopt.
            if (!ParseInt(*v, 0, 4294967295LL, n)) {
                error = "--seed needs a whole number from 0 to 4294967295, got \"" + *v + "\"";
                return std::nullopt;
            }
            c.seed = static_cast<uint32_t>(n);
        } else if (a == "--size") {
            auto v = value("WIDTHxHEIGHT");
            if (!v) return std::nullopt;
            // Splits at the first x: "540x960" gives "540" and "960". In "540x960x2" the second
            // part is "960x2", which ParseInt refuses.
            auto x = v->find('x');
            long long w, h;
            // The npos test must come first, because x + 1 would wrap round to 0 and read the
            // whole text as the height. Each side must be 64 to 8192.
            if (x == std::string::npos || !ParseInt(v->substr(0, x), 64, 8192, w) ||
                !ParseInt(v->substr(x + 1), 64, 8192, h)) {
                error = "--size needs WIDTHxHEIGHT, such as 540x960, got \"" + *v + "\"";
                return std::nullopt;
            }
            c.width = static_cast<int>(w);
            c.height = static_cast<int>(h);
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    // Checked after the loop so that the order of the two options does not matter. Both --bot and
    // --bot=STYLE set the flag.
    if (!c.scenario.empty() && c.bot) {
        error = "--bot does not go with --scenario: a scenario plays the autoplayer with its \"bot\" step";
        return std::nullopt;
    }
    return c;
}

} // namespace br
