// The desktop stand-in of the Android bridge: every intent is recorded; for a known action a
// desktop settings program from the behaviour's list opens, started directly (no shell), when
// one of them is installed.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/engine/Log.h"
#include "platform/services/Deployment.h"
#include "platform/services/StandInBehaviour.h"
#include "platform/services/StandIns.h"

extern char** environ;

namespace br {
namespace {

// The program's full path when it is an executable file in a folder of PATH.
std::string FindOnPath(const std::string& program) {
    if (program.empty() || program.find('/') != std::string::npos) return {};
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= dirs.size();) {
        size_t colon = dirs.find(':', start);
        std::string dir = dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        if (!dir.empty()) {
            std::string full = dir + "/" + program;
            if (access(full.c_str(), X_OK) == 0 && std::filesystem::is_regular_file(full)) return full;
        }
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return {};
}

bool Launch(const std::vector<std::string>& command) {
    std::string program = FindOnPath(command.front());
    if (program.empty()) return false;
    std::vector<char*> argv;
    for (const std::string& a : command)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    // The settings program lives on its own; reap it when it ends.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    Log::Info("Opened " + command.front() + " for the device settings");
    return true;
}

class AndroidBridgeStandIn : public AndroidBridge {
public:
    void StartActivity(const AndroidIntent& intent) override {
        Deployment::Record("intent", intent.action,
                           {{"class", intent.javaClass}, {"method", "startActivity"}});
        const auto& b = StandInBehaviour::Current().intent;
        if (!b.launch) return;
        auto it = b.programs.find(intent.action);
        if (it == b.programs.end()) return;
        for (const auto& command : it->second)
            if (Launch(command)) return;
        Log::Info("No settings program for " + intent.action + " on this desktop");
    }
};

} // namespace

std::unique_ptr<AndroidBridge> MakeAndroidBridgeStandIn() {
    return std::make_unique<AndroidBridgeStandIn>();
}

} // namespace br
