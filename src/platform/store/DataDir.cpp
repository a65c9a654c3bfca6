#include "platform/store/DataDir.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace br {
namespace {

// An environment folder counts only when set to an absolute path, as the XDG rules ask.
const char* AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? value : nullptr;
}

} // namespace

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = AbsoluteEnv("XDG_DATA_HOME")) return std::filesystem::path(xdg) / "bladerail";
    std::filesystem::path home;
    if (const char* env = AbsoluteEnv("HOME")) {
        home = env;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    } else {
        home = ".";
    }
    return home / ".local" / "share" / "bladerail";
}

} // namespace br
