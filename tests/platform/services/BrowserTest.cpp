// The system browser stand-in.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

#include "platform/engine/ServiceEventLog.h"
#include "platform/services/Browser.h"

namespace br {
namespace {

TEST(Browser, OnlyHttpAndHttpsAddressesWithoutBlanksCountAsWebAddresses) {
    struct Case {
        const char* address;
        bool web;
    };
    const Case cases[] = {{"https://bladerail.example/privacy", true},
                          {"HTTP://bladerail.example", true},
                          {"http://", false},
                          {"file:///etc/passwd", false},
                          {"javascript:alert(1)", false},
                          {"-https://x", false},
                          {"https://x/a b", false},
                          {"https://x/\n--flag", false},
                          {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(BrowserStandIn::IsWebAddress(c.address), c.web) << c.address;
}

TEST(Browser, EveryAddressIsRecordedButOnlyWebAddressesAreLaunchedAsOneArgumentWithoutAShell) {
    // A stand-in xdg-open first on the search path writes what it was given.
    auto dir = std::filesystem::temp_directory_path() / ("bladerail-browser-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto out = dir / "args";
    {
        std::ofstream script(dir / "xdg-open");
        // The format '%s|' is reused for each argument, with the argument count printed first, so
        // a launch with one address writes "1|address|". Appending makes a second launch show up
        // as well.
        script << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" >> '" << out.string() << "'\n";
    }
    std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The old path stays behind the new folder, so the script is found first and everything else
    // is still found.
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

    std::vector<std::string> recorded;
    int sub = ServiceEventLog::Recorded().Add(
        [&](const ServiceEvent& e) { recorded.push_back(e.sink + ":" + e.name); });
    BrowserStandIn quiet;
    quiet.OpenURL("https://quiet.example");
    BrowserStandIn launching(true);
    launching.OpenURL("file:///etc/passwd");
    // The text holds no blank, so it counts as a web address, yet a shell would expand ${IFS} to a
    // blank and create the file "pwned".
    const std::string tricky = "https://x.example/$(touch${IFS}" + (dir / "pwned").string() + ")";
    launching.OpenURL(tricky);
    // The callback holds a reference to the local list, so it is taken off before the list goes.
    ServiceEventLog::Recorded().Remove(sub);

    std::string args;
    // The launched script runs beside the test, so its output is polled for up to 200 times 10 ms,
    // two seconds.
    for (int i = 0; i < 200 && args.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(out);
        std::getline(in, args);
    }
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(recorded, (std::vector<std::string>{"browser:https://quiet.example",
                                                  "browser:file:///etc/passwd", "browser:" + tricky}));
    EXPECT_EQ(args, "1|" + tricky + "|") << "one launch, the address as a single argument";
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned")) << "no shell ever saw the address";
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace br
