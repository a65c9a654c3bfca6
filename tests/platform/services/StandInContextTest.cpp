#include <atomic>
#include <chrono>
#include <thread>

#include "AdsFixture.h"
#include "platform/services/StandInContext.h"

namespace br::test {
namespace {

// On the game clock a delivery belongs to one frame: a task scheduled after the frame's services
// step (a tap on an overlay in the interface step, say) is delivered at the next frame's services
// step, while the main thread waits for it, and never alongside the rest of the frame. Otherwise
// the worker races the main thread and the same run logs its events a frame early or late.
TEST_F(AdsTest, AGameClockDeliveryWaitsForTheNextFramesServicesStep) {
    Frames(2);
    ASSERT_EQ(StandInContext::Get().clock(), StandInClock::Game);
    std::atomic<int> deliveredIn{-1};
    StandInContext::Get().After(0, [&] { deliveredIn = world->time().frameCount; });
    int scheduledIn = world->time().frameCount;
    // Time for a worker that delivers at once to do so (the fault this guards against).
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(deliveredIn.load(), -1) << "delivered outside a frame's services step";
    Frames(1);
    EXPECT_EQ(deliveredIn.load(), scheduledIn + 1);
}

} // namespace
} // namespace br::test
