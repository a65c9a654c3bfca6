/*
 * Runs the Firebasecall fetch over real HTTP against a server on the loopback interface and checks
 * the static switches it leaves behind. FetchFrom() writes the address into the world's settings,
 * creates the component and runs frames until the log reports an outcome, so log lines are the
 * completion signal. The switches are statics and the log accumulates, so a test that fetches
 * several times has to remove the old objects and clear the log between rounds.
 */
#include <httplib.h>

#include <thread>

#include "AdsFixture.h"
#include "telemetry/Firebasecall.h"

namespace br::test {
namespace {

using nlohmann::json;

// A loopback server with one path per way a remote side can answer.
class RemoteServer {
public:
    RemoteServer() {
        server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            // The values are strings, numbers and booleans alike. "true" and "1" both have to read
            // as on, and rateUs_value is absent so that its default shows.
            res.set_content(
                R"({"entries": {"Inter_ad_status": "true", "Rewarded_ad_status": "1", "Frequency_Count": "1.0", "addDeleyTime": "30"}})",
                "application/json");
        });
        server_.Get("/error", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        server_.Get("/malformed", [](const httplib::Request&, httplib::Response& res) {
            // The status is a success but the body breaks off after the comma, so the failure
            // comes from parsing.
            res.set_content(R"({"entries": {"Inter_ad_status": "true", )", "application/json");
        });
        server_.Get("/wrongshape", [](const httplib::Request&, httplib::Response& res) {
            // Valid JSON this time, with a bare boolean where /ok sends a string.
            res.set_content(R"({"entries": {"Inter_ad_status": true}})", "application/json");
        });
        server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // 1.5 s is well past the 0.4 s timeout set in FetchFrom(), so the client gives up
            // first.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content(R"({"entries": {"Inter_ad_status": "true"}})", "application/json");
        });
        // The system picks a free port, so parallel runs don't collide, and the number is known
        // before the thread starts.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~RemoteServer() {
        // stop() makes listen_after_bind() return; without it join() would wait forever, and
        // destroying an unjoined thread ends the process.
        server_.stop();
        thread_.join();
    }
    std::string Address(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

class RemoteOverHttp : public AdsTest {
protected:
    // Fetches from that address (through the settings, as deployed) and waits for the outcome.
    void FetchFrom(const std::string& address) {
        world.settings()["deployment"]["remoteConfigUrl"] = address;
        Behave({{"remote", {{"source", "http"}, {"timeoutSeconds", 0.4}}}});
        Make<Firebasecall>("Firebasecall");
        // A failed ASSERT here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(RunUntil([&] {
            return Logged("Fetch completed successfully!") || Logged("Fetch encountered an error.");
        }));
        Run(0.2); // activation and the copy, when there is one
    }
    RemoteServer server;
};

TEST_F(RemoteOverHttp, AGoodDocumentSetsTheSwitches) {
    FetchFrom(server.Address("/ok"));
    EXPECT_TRUE(Firebasecall::Inter_Ads_Status);
    EXPECT_TRUE(Firebasecall::Rewrded_Ads_Status);
    EXPECT_EQ(Firebasecall::Frequency_Count, 1.0);
    EXPECT_EQ(Firebasecall::addDeleyTime, 30.0);
    EXPECT_EQ(Firebasecall::rateUs_value, 10.0) << "the in-app default fills what the document leaves out";
}

TEST_F(RemoteOverHttp, FailuresChangeNoSwitchAndKeepTheAddressOutOfTheLog) {
    for (const char* path : {"/error", "/malformed", "/wrongshape", "/slow", "/missing"}) {
        SCOPED_TRACE(path);
        FetchFrom(server.Address(path));
        EXPECT_TRUE(Logged("Fetch encountered an error."));
        EXPECT_TRUE(Logged("Fetch failed for unknown reason"));
        EXPECT_FALSE(Firebasecall::Inter_Ads_Status);
        // 0 and not the in-app default of 10: a failed fetch doesn't apply the defaults either.
        EXPECT_EQ(Firebasecall::rateUs_value, 0.0);
        for (auto& l : log.Lines())
            EXPECT_EQ(l.text.find("127.0.0.1"), std::string::npos) << l.text;
        for (GameObject* r : std::vector<GameObject*>(world.persistentRoots()))
            world.Destroy(r);
        Frames(1);
        // A leftover error line would end the next round's wait before its fetch had finished.
        log.Clear();
    }
}

TEST_F(RemoteOverHttp, NoDeployedAddressServesTheShippedDocument) {
    FetchFrom("");
    EXPECT_TRUE(Firebasecall::Inter_Ads_Status);
    EXPECT_TRUE(Firebasecall::Rewrded_Ads_Status);
    EXPECT_EQ(Firebasecall::Frequency_Count, 1.0) << "interstitials are paced";
    EXPECT_GE(Firebasecall::addDeleyTime, 30.0) << "at least 30 s between interstitials";
    EXPECT_GE(Firebasecall::rateUs_value, 1.0) << "a rating level is picked";
}

} // namespace
} // namespace br::test
