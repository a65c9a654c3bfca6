#pragma once
#include "GameFixture.h"

namespace br::test {

// A headless world on the real assets and settings, a fresh saved-data store, fresh service
// stand-ins on the game clock (scenario defaults, changed with Behave()), the remote switches
// at their starting values, and every service call and log line recorded.
class AdsTest : public GameTest {
protected:
    AdsTest();
    ~AdsTest() override;

    // A root object with that component.
    template <class T> T* Make(const std::string& name) {
        return world->CreateObject(name)->AddComponent<T>();
    }
    void Clear() { calls.clear(); }
};

} // namespace br::test
