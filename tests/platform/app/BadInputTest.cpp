// The real binary given bad input: every fault ends in a clear message and an exit code, never an
// abort, and a scenario run always prints its JSON report.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace br::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One finished run. exitCode starts at -1 and is replaced only when the wait status reports a
// normal exit, so a run that never got that far cannot match the 1 or 2 the tests expect.
struct Outcome {
    int exitCode = -1; // -1 when the process died of a signal
    std::string out, err;
};

// Wraps a word in single quotes so the shell passes it on unchanged, spaces and non-UTF-8 bytes
// included. A single quote cannot be escaped inside such quotes, so each one closes the word, adds
// an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Reads the bytes as they are, without text conversion. A file that cannot be opened gives an
// empty string, which the callers then see as missing output.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Gives each test its own temporary folder, which holds both the input files and the captured
// output and is removed with everything in it afterwards.
class BadInput : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "bladerail-badinput-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters, so it needs the string's writable
        // buffer; dir is taken from the pattern only after that.
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the game with the arguments; standard output and error are kept apart.
    Outcome Run(const std::vector<std::string>& args) {
        std::string cmd = Quote(BLADERAIL_BINARY);
        for (auto& a : args)
            cmd += " " + Quote(a);
        // The redirections stay outside the quotes so that the shell acts on them; only their
        // paths are quoted. Each run overwrites both files, so they are read back before Run
        // returns.
        cmd += " >" + Quote((dir / "out").string()) + " 2>" + Quote((dir / "err").string());
        int status = std::system(cmd.c_str());
        Outcome o;
        if (WIFEXITED(status)) o.exitCode = WEXITSTATUS(status);
        o.out = Slurp(dir / "out");
        o.err = Slurp(dir / "err");
        return o;
    }
    fs::path Write(const std::string& name, const std::string& bytes) {
        fs::path p = dir / name;
        // The unnamed stream closes at the end of this statement, so the bytes are on disk before
        // the path reaches Run.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }

    fs::path dir;
};

TEST_F(BadInput, EveryBadScenarioEndsInItsReportWithTheReason) {
    std::string random;
    // A fixed sequence, so a failure can be repeated: it starts with 13, 252, 235. Because 7919 is
    // odd, the first 256 bytes take every value once, zero included, which is why the case table
    // keeps bytes in a std::string.
    for (int i = 0; i < 600; ++i)
        random += static_cast<char>((i * 7919 + 13) % 256);
    const struct {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"a syntax error beside a non-ASCII character", "{\"steps\": \xc3\xa9}", "not valid JSON"},
        {"a syntax error inside invalid UTF-8", "{\"steps\": \xff\xfe}", "not valid JSON"},
        {"a number beyond a double", "{\"steps\": [{\"wait\": 1e999}]}", "not valid JSON"},
        {"a step value of the wrong type", "{\"steps\": [{\"get\": {\"pref\": \"cash\", \"type\": 5}}]}",
         "step 0"},
        {"null for a path", "{\"steps\": [{\"boot\": true}, {\"tap\": null}]}", "step 1"},
        {"text that is not UTF-8", "{\"steps\": [{\"boot\": true}, {\"text\": \"Canvas/\xff\xfe\"}]}",
         "Canvas/\xef\xbf\xbd"}, // the bad bytes come back replaced, not dropped
        {"random bytes", random, "not valid JSON"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reuses the name case.json, and Write replaces the previous content.
        Outcome o = Run({"--scenario", Write("case.json", c.bytes).string()});
        ASSERT_EQ(o.exitCode, 1) << "no abort: " << o.err;
        // With exceptions turned off, text that does not parse yields a discarded value, so a
        // broken report fails the next check instead of throwing out of the test.
        json report = json::parse(o.out, nullptr, false);
        ASSERT_FALSE(report.is_discarded()) << "the report is valid JSON: " << o.out;
        EXPECT_EQ(report["ok"], false);
        ASSERT_TRUE(report["error"].is_string());
        EXPECT_NE(report["error"].get<std::string>().find(c.says), std::string::npos) << report["error"];
    }

    // A path that exists but is a folder must also be told apart in the report, not only bad file
    // contents.
    Outcome folder = Run({"--scenario", dir.string()});
    ASSERT_EQ(folder.exitCode, 1);
    json report = json::parse(folder.out, nullptr, false);
    ASSERT_FALSE(report.is_discarded());
    EXPECT_NE(report["error"].get<std::string>().find("is a folder"), std::string::npos) << report["error"];

    // A file name that is not UTF-8 comes back with its bad bytes replaced, not dropped.
    Outcome badName = Run({"--scenario", (dir / "no\xff-such.json").string()});
    ASSERT_EQ(badName.exitCode, 1);
    report = json::parse(badName.out, nullptr, false);
    ASSERT_FALSE(report.is_discarded());
    // The three bytes are U+FFFD in UTF-8, one for the single bad byte. The hyphen also ends the
    // hex escape; a letter from a to f there would be read as part of it.
    EXPECT_NE(report["error"].get<std::string>().find("no\xef\xbf\xbd-such.json"), std::string::npos);
}

TEST_F(BadInput, BadCommandLinesAndSettingsExitWithTheReason) {
    // The data folder sits one level below dir, so a scene name of ../settings taken relative to
    // it would point at dir/settings.json, which the last check looks for.
    std::string data = (dir / "data").string();
    // Here the reason is expected on standard error. The two options that exclude each other end
    // with 2, the other faults with 1; x.json is never created, as the refusal concerns the
    // options alone.
    const struct {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        const char* says;
    } cases[] = {
        {"an unknown scene",
         {"--headless", "--frames", "1", "--data-dir", data, "--scene", "NoSuchScene"},
         1,
         "could not be loaded"},
        {"a scene name with folders",
         {"--headless", "--frames", "1", "--data-dir", data, "--scene", "../settings"},
         1,
         "is not a scene name"},
        {"the autoplayer beside a scenario",
         {"--scenario", "x.json", "--bot"},
         2,
         "--bot does not go with --scenario"},
        {"settings that are a list",
         {"--headless", "--frames", "1", "--data-dir", data, "--config",
          Write("list.json", "[1,2,3]").string()},
         1,
         "must be a JSON object"},
        {"settings that are a text",
         {"--headless", "--frames", "1", "--data-dir", data, "--config",
          Write("text.json", "\"x\"").string()},
         1,
         "must be a JSON object"},
        {"settings that are null",
         {"--headless", "--frames", "1", "--data-dir", data, "--config", Write("null.json", "null").string()},
         1,
         "must be a JSON object"},
        {"settings that are not JSON",
         {"--headless", "--frames", "1", "--data-dir", data, "--config",
          Write("broken.json", "{\"a\": ").string()},
         1,
         "broken.json: not valid JSON"},
        {"a settings file that is not there",
         {"--headless", "--frames", "1", "--data-dir", data, "--config", (dir / "absent.json").string()},
         1,
         "cannot open the settings file"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome o = Run(c.args);
        // Non-fatal checks, so one failing case does not hide the ones after it.
        EXPECT_EQ(o.exitCode, c.exitCode) << o.err;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    }
    EXPECT_FALSE(fs::exists(dir / "settings.json")) << "nothing outside the scene folder was read or written";
}

} // namespace
} // namespace br::test
