#pragma once
#include <string>

namespace br {

// The system browser: hands an address to whatever the device opens web pages with.
class Browser {
public:
    virtual ~Browser() = default;
    // Returns at once; the page opens outside the game (or not at all), nothing comes back.
    virtual void OpenURL(const std::string& address) = 0;
};

// The desktop stand-in. Every address is recorded (sink "browser", the address as its name).
// With `launch` it also starts `xdg-open` for http and https addresses, without a shell, so an
// address can never run a command; other addresses are only recorded. Headless runs and tests
// leave `launch` off, a windowed desktop run turns it on.
class BrowserStandIn : public Browser {
public:
    explicit BrowserStandIn(bool launch = false) : launch_(launch) {}
    void OpenURL(const std::string& address) override;

    // True for "http://..." and "https://..." addresses with no blanks or control characters.
    static bool IsWebAddress(const std::string& address);

private:
    bool launch_;
};

} // namespace br
