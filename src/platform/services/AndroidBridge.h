#pragma once
#include <string>

namespace br {

// An Android intent as the game builds it: a Java class and its action.
// An intent by its Java class and action.
struct AndroidIntent {
    std::string javaClass = "android.content.Intent";
    std::string action;
};

// The engine's bridge to the Android platform: hands intents to the current activity.
class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;
    // The current activity's "startActivity" with the intent; returns at once.
    virtual void StartActivity(const AndroidIntent& intent) = 0;
};

} // namespace br
