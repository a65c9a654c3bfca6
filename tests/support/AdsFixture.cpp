#include "AdsFixture.h"

#include <chrono>
#include <fstream>

#include "ads/Data_GP.h"
#include "ads/GoogleAdMobController.h"
#include "ads/MaxAdsManager.h"
#include "ads/RegisterAds.h"
#include "core/RegisterGame.h"
#include "platform/app/AppHooks.h"
#include "platform/app/Runtime.h"
#include "platform/services/StandIns.h"
#include "platform/store/PlayerPrefs.h"
#include "telemetry/Firebasecall.h"

namespace br::test {
namespace {

std::filesystem::path FreshDir() {
    static int n = 0;
    auto p = std::filesystem::temp_directory_path() /
             ("bladerail-ads-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
    std::filesystem::remove_all(p);
    return p;
}

} // namespace

AdsTest::AdsTest() : dir(FreshDir()) {
    // The lines are checked through the capture; on standard error they would drown the report.
    Log::SetEchoToStderr(false);
    AppHooks hooks;
    hooks.registerTypes = RegisterGameTypes;
    RegisterAllTypes(hooks);
    std::string error;
    store = KeyValueStore::Open(dir, &error);
    EXPECT_TRUE(store) << error;
    PlayerPrefs::Use(store.get());
    std::ifstream in(world.assetsDir() + "/settings.json");
    world.settings() = nlohmann::json::parse(in, nullptr, true, true);

    Firebasecall::ResetSwitches();
    MaxAdsManager::IsInterPresent = false;
    GoogleAdMobController::_currentRewardPlacement.clear();
    Data_GP::_updateCashText.Clear();
    Services::InstallStandIns();
    ConnectStandIns(world, StandInMode::Scenario);
    sub_ = ServiceEventLog::Recorded().Add([this](const ServiceEvent& e) {
        calls.push_back({e.sink, e.name, e.params, world.time().time});
    });
}

AdsTest::~AdsTest() {
    ServiceEventLog::Recorded().Remove(sub_);
    Firebasecall::ResetSwitches();
    PlayerPrefs::Use(nullptr);
    store.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    Log::SetEchoToStderr(true);
}

void AdsTest::Behave(const nlohmann::json& block) {
    std::string error;
    ApplyStandInSettings(world, block, error);
    ASSERT_EQ(error, "");
}

void AdsTest::Run(double seconds) {
    double end = world.time().time + seconds;
    while (world.time().time + 1e-6 < end)
        world.Frame(1.0f / 60.0f);
}

void AdsTest::Frames(int n) {
    for (int i = 0; i < n; ++i)
        world.Frame(1.0f / 60.0f);
}

bool AdsTest::RunUntil(const std::function<bool()>& done, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        world.Frame(1.0f / 60.0f);
    }
    return true;
}

std::vector<std::string> AdsTest::Names(const std::string& sink) const {
    std::vector<std::string> out;
    for (const Call& c : calls)
        if (sink.empty())
            out.push_back(c.sink + ":" + c.name);
        else if (c.sink == sink)
            out.push_back(c.name);
    return out;
}

int AdsTest::Count(const std::string& sink, const std::string& name) const {
    int n = 0;
    for (const Call& c : calls)
        n += c.sink == sink && c.name == name;
    return n;
}

const Call& AdsTest::Last(const std::string& sink, const std::string& name) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->sink == sink && it->name == name) return *it;
    ADD_FAILURE() << "no " << sink << ":" << name << " call";
    static const Call none{};
    return none;
}

std::vector<double> AdsTest::Times(const std::string& sink, const std::string& name) const {
    std::vector<double> out;
    for (const Call& c : calls)
        if (c.sink == sink && c.name == name) out.push_back(c.time);
    return out;
}

bool AdsTest::Logged(const std::string& text) const {
    for (auto& l : log.Lines())
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

} // namespace br::test
