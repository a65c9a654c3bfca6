/*
 * Turns configuration texts into booleans and numbers, and dependency statuses into names. Both
 * readings are strict: a text that doesn't convert as a whole gives nullopt, leaving the fallback
 * to the caller.
 */
#include "platform/services/RemoteConfig.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

namespace br {
namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

} // namespace

// Indexed by the enum's value, so the order must match DependencyStatus.
const char* const kDependencyNames[] = {
    "Available",           "UnavailableDisabled",   "UnavailableInvalid",
    "UnavilableMissing",   "UnavailablePermission", "UnavailableUpdaterequired",
    "UnavailableUpdating", "UnavailableOther"};

const char* NameOf(DependencyStatus s) {
    return kDependencyNames[static_cast<size_t>(s)];
}
// The pointer is never read; its type only selects the overload.
std::span<const char* const> EnumNames(DependencyStatus*) {
    return kDependencyNames;
}

std::optional<bool> ConfigValue::BooleanValue() const {
    static constexpr std::array<const char*, 6> yes = {"1", "true", "t", "yes", "y", "on"};
    static constexpr std::array<const char*, 7> no = {"0", "false", "f", "no", "n", "off", ""};
    // Spaces aren't trimmed here, so " true" doesn't convert.
    std::string t = Lower(text_);
    if (std::find(yes.begin(), yes.end(), t) != yes.end()) return true;
    if (std::find(no.begin(), no.end(), t) != no.end()) return false;
    return std::nullopt;
}

std::optional<double> ConfigValue::DoubleValue() const {
    std::string_view s = Trimmed(text_);
    // from_chars takes no leading plus: "+5" is read as "5".
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    // Only plain decimals: no hexadecimal, infinities or not-a-number spellings.
    if (s.empty() || s.find_first_not_of("0123456789.eE+-") != std::string_view::npos) return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // "1.5e" stops before the "e" and is refused, as is "1e999" for its range.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

} // namespace br
