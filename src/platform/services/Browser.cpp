#include "platform/services/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <memory>
#include <thread>

#include "platform/engine/Log.h"
#include "platform/engine/ServiceEventLog.h"
#include "platform/services/Deployment.h"
#include "platform/services/Services.h"

extern char** environ;

namespace br {
namespace {

bool StartsWithNoCase(const std::string& s, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// Starts xdg-open with the address as its one argument and reaps it on a helper thread, so no
// zombie is left behind and the frame never waits for the desktop.
void Launch(const std::string& address) {
    std::string program = "xdg-open";
    std::string arg = address;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Warning("Browser: could not start xdg-open");
        return;
    }
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
}

std::unique_ptr<Browser>& Slot() {
    static std::unique_ptr<Browser> browser = std::make_unique<BrowserStandIn>();
    return browser;
}

} // namespace

bool BrowserStandIn::IsWebAddress(const std::string& address) {
    size_t rest;
    if (StartsWithNoCase(address, "https://"))
        rest = 8;
    else if (StartsWithNoCase(address, "http://"))
        rest = 7;
    else
        return false;
    if (address.size() == rest) return false;
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

void BrowserStandIn::OpenURL(const std::string& address) {
    // A deployment address (the privacy policy) is recorded by its setting's name, never itself.
    Deployment::Record("browser", address);
    if (launch_ && IsWebAddress(address)) Launch(address);
}

Browser& Services::Web() {
    return *Slot();
}
void Services::Install(std::unique_ptr<Browser> s) {
    Slot() = s ? std::move(s) : std::make_unique<BrowserStandIn>();
}

} // namespace br
