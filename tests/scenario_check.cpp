// Runs one scenario file through the real binary and compares the report with the file's
// "_expect" block:
//   "_expect": { "ok": true,
//                "results": { "3": 150, "5": true },          step index -> value
//                "events": [ {"sink": "cloud", "name": "LevelStart_1"} ],  in this order
//                "log": [ "text that some line contains" ], "frames": 53 }
// and, beside it, "_repeat": 20 to run the file 20 times and require the same report each time.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

using nlohmann::json;

namespace {

// Decides whether a program's report agrees with what its scenario file expects, and returns 0 for
// a pass, 1 for a failed check and 2 for missing arguments. The scenario is run through a shell,
// its standard output is collected, and repeated runs are compared as raw text before that text is
// parsed as JSON. The expectations are then checked in turn, with failures counted instead of
// stopping at the first. Matches compares results and events with the expected side as the
// measure, so extra object fields in the report do not count.
bool Matches(const json& want, const json& got) {
    // Numbers compare as doubles, so 150 matches 150.00001 but not 150.001.
    if (want.is_number() && got.is_number()) return std::abs(want.get<double>() - got.get<double>()) < 1e-4;
    // Objects match in part: {"name": "LevelStart_1"} accepts an event that also has a sink.
    // Arrays, below, need equal length and order.
    if (want.is_object() && got.is_object()) {
        for (auto& [k, v] : want.items())
            if (!got.contains(k) || !Matches(v, got[k])) return false;
        return true;
    }
    if (want.is_array() && got.is_array()) {
        if (want.size() != got.size()) return false;
        for (size_t i = 0; i < want.size(); ++i)
            if (!Matches(want[i], got[i])) return false;
        return true;
    }
    return want == got;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: scenario_check BINARY SCENARIO [BINARY OPTIONS...]\n";
        return 2;
    }
    std::ifstream in(argv[2]);
    json doc = json::parse(in, nullptr, true, true);
    json expect = doc.value("_expect", json::object());

    std::string cmd = std::string("'") + argv[1] + "' --scenario '" + argv[2] + "'";
    for (int i = 3; i < argc; ++i)
        cmd += std::string(" '") + argv[i] + "'";
    auto run = [&](int& status) {
        std::string text;
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return text;
        char buf[65536];
        size_t n;
        // The pipe is read to its end before pclose, which waits for the child; a child blocked on
        // a full pipe would never exit. If popen fails, status keeps the caller's -1 and the text
        // is empty.
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            text.append(buf, n);
        status = pclose(p);
        return text;
    };
    int status = -1;
    std::string out = run(status);
    // "_repeat": N runs the file N times in all; every report must be the same, byte for byte.
    int repeat = doc.value("_repeat", 1);
    // The first run counts as one, so 20 means 19 more here, and 1 or less adds none.
    for (int i = 1; i < repeat; ++i) {
        int again = -1;
        std::string other = run(again);
        if (other != out || again != status) {
            std::cerr << "FAIL: run " << i + 1 << " of " << repeat << " reported differently\n--- run 1:\n"
                      << out << "\n--- run " << i + 1 << ":\n"
                      << other << "\n";
            return 1;
        }
    }
    json report;
    try {
        report = json::parse(out);
    } catch (const std::exception& e) {
        std::cerr << "the report is not JSON: " << e.what() << "\n" << out << "\n";
        return 1;
    }
    int failures = 0;
    auto fail = [&](const std::string& what) {
        std::cerr << "FAIL: " << what << "\n";
        ++failures;
    };
    bool wantOk = expect.value("ok", true);
    if (report["ok"] != wantOk) fail("ok is " + report["ok"].dump() + ", error: " + report["error"].dump());
    // Zero from pclose means a normal exit with code 0, and it has to agree with the report even
    // when a failure is expected.
    if ((status == 0) != report["ok"].get<bool>()) fail("exit status does not match ok");
    if (expect.contains("error") && report["error"].is_string() &&
        report["error"].get<std::string>().find(expect["error"].get<std::string>()) == std::string::npos)
        fail("error " + report["error"].dump() + " does not mention " + expect["error"].dump());
    if (expect.contains("frames") && report["frames"] != expect["frames"])
        fail("frames: want " + expect["frames"].dump() + ", got " + report["frames"].dump());
    const json wantResults = expect.value("results", json::object());
    for (auto& [step, want] : wantResults.items()) {
        bool found = false;
        // Step keys are JSON strings, so the number is turned into text to compare. The loop does
        // not stop at a hit: a step reported twice must match both times.
        for (auto& r : report["results"])
            if (std::to_string(r["step"].get<int>()) == step) {
                found = true;
                if (!Matches(want, r["value"]))
                    fail("step " + step + ": want " + want.dump() + ", got " + r["value"].dump());
            }
        if (!found) fail("step " + step + " yielded no result");
    }
    size_t at = 0;
    const json wantEvents = expect.value("events", json::array());
    for (auto& want : wantEvents) {
        // The cursor moves only forward: wanting A, C against A, B, C uses A, skips B and takes C.
        // A missing event runs it to the end, so the wanted events after it fail as well.
        while (at < report["events"].size() && !Matches(want, report["events"][at]))
            ++at;
        if (at == report["events"].size())
            fail("event " + want.dump() + " not seen (in order)");
        else
            ++at;
    }
    const json wantLog = expect.value("log", json::array());
    for (auto& want : wantLog) {
        // Log texts may appear in any order, and one line can satisfy several of them.
        bool seen = false;
        for (auto& l : report["log"])
            if (l["text"].get<std::string>().find(want.get<std::string>()) != std::string::npos) seen = true;
        if (!seen) fail("no log line contains " + want.dump());
    }
    if (failures) std::cerr << out << "\n";
    return failures ? 1 : 0;
}
