#pragma once
// A play-scene fixture built in code on the small test assets (tests/fixtures/assets): the base
// world with saved data in a temporary folder and service calls recorded.
#include "GameFixture.h"
#include "core/RegisterGame.h"
#include "platform/engine/ServiceEventLog.h"
#include "platform/services/Services.h"
#include "platform/store/PlayerPrefs.h"
#include "telemetry/Firebasecall.h"

namespace br::test {

class SpineTest : public GameTest {
protected:
    SpineTest() : GameTest(std::string(BLADERAIL_TEST_DIR) + "/fixtures/assets") {}
};

} // namespace br::test
