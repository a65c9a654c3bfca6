#include "AdsFixture.h"

namespace br::test {

AdsTest::AdsTest() {
    // The lines are checked through the capture; on standard error they would drown the report.
    Log::SetEchoToStderr(false);
    UseScenarioServices();
}

AdsTest::~AdsTest() {
    Log::SetEchoToStderr(true);
}

} // namespace br::test
