/*
 * Runs the remote configuration over real HTTP against a server inside the test process. The
 * server offers one path per kind of answer: good, broken, oversized, slow or trickling. FetchFrom
 * writes the chosen address into the deployment settings, selects the HTTP source, creates a
 * Firebasecall and runs the world until the log shows an outcome. The tests then look at the
 * static switches and the log. The server works on threads of its own, so it shares only atomic
 * flags with the test.
 */
#include <httplib.h>
#include <zlib.h>

#include <atomic>

#include <thread>

#include "AdsFixture.h"
#include "platform/services/Services.h"
#include "platform/services/StandIns.h"
#include "telemetry/Firebasecall.h"

namespace br::test {
namespace {

using nlohmann::json;

// A loopback server with one path per way a remote side can answer.
class RemoteServer {
public:
    RemoteServer() {
        // Two spellings of true are served, "true" and "1". Rate_Us_Check is left out on purpose,
        // so the in-app default can be seen to fill it.
        server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(
                R"({"entries": {"Inter_ad_status": "true", "Rewarded_ad_status": "1", "Frequency_Count": "1.0", "addDeleyTime": "30"}})",
                "application/json");
        });
        server_.Get("/error", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        // The document breaks off after a complete entry. That entry must not be applied, because
        // the answer as a whole does not parse.
        server_.Get("/malformed", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"entries": {"Inter_ad_status": "true", )", "application/json");
        });
        // Valid JSON, but the value is a bare boolean where the good document has text. The fetch
        // must fail as a whole.
        server_.Get("/wrongshape", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"entries": {"Inter_ad_status": true}})", "application/json");
        });
        // 200 KB of a document, and 64 KB of gzip that inflates to 64 MB.
        server_.Get("/large", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"entries": {"pad": ")" + std::string(200 * 1024, 'x') + "\"}}",
                            "application/json");
        });
        server_.Get("/inflating", [](const httplib::Request&, httplib::Response& res) {
            // Declares the body as compressed. Its size on the wire is small, so the limit has to
            // hold for the inflated bytes too.
            res.set_header("Content-Encoding", "gzip");
            static const std::string body = GzipOfZeros(64u << 20); // made once: it takes a while
            res.set_content(body, "application/json");
        });
        // Headers at once, then one byte every 100 ms for 20 s: never a read time-out.
        server_.Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/json",
                                             [this](size_t sent, httplib::DataSink& sink) {
                                                 trickleStarted_ = true;
                                                 // The first argument is the number of bytes sent so
                                                 // far. One byte per call and 100 ms per byte make
                                                 // 200 calls, or 20 s. The stop flag ends the answer
                                                 // early, so shutting the server down waits for about
                                                 // one step at most.
                                                 if (sent >= 200 || stopping_) {
                                                     trickleEnded_ = true;
                                                     sink.done();
                                                     return true;
                                                 }
                                                 std::this_thread::sleep_for(std::chrono::milliseconds(100));
                                                 sink.write(" ", 1);
                                                 // Returning true keeps the answer open, and the
                                                 // provider is called again for the next byte.
                                                 return true;
                                             });
        });
        server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // Longer than the 0.4 s that FetchFrom allows by default, so the client gives up
            // before the valid document arrives.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content(R"({"entries": {"Inter_ad_status": "true"}})", "application/json");
        });
        // Lets the system pick a free port, so that test runs side by side do not collide. Binding
        // happens before the thread starts, so port_ is settled before Address() reads it.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // Listening blocks until stop() is called, hence the separate thread.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Without this wait, a very short test could reach stop() before the server was running.
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The order matters: the flag first lets a trickling answer finish, stop() then ends the
    // listening loop, and join() waits for the thread. Destroying a thread that was not joined
    // would terminate the process.
    ~RemoteServer() {
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    std::string Address(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // Whether the trickling answer began, and whether it ran to its end (or the server stopped it).
    bool TrickleStarted() const { return trickleStarted_; }
    bool TrickleEnded() const { return trickleEnded_; }

private:
    // Compresses zeros piece by piece, so the full inflated size is never held in memory.
    static std::string GzipOfZeros(size_t inflated) {
        z_stream z{};
        // 15 asks for the largest window, and the added 16 makes zlib write a gzip header and
        // trailer instead of its own.
        deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
        std::string zeros(1 << 20, '\0'), out(1 << 16, '\0'), gz;
        for (size_t done = 0; done < inflated; done += zeros.size()) {
            z.next_in = reinterpret_cast<Bytef*>(zeros.data());
            z.avail_in = static_cast<uInt>(zeros.size());
            // For 64 MiB the loop runs 64 times with 1 MiB each. Only in the last round, where 63
            // MiB are done, does the sum reach the goal and ask for the end of the stream.
            int flush = done + zeros.size() >= inflated ? Z_FINISH : Z_NO_FLUSH;
            // A completely filled output buffer may mean that more is waiting, so deflate is
            // called again until it leaves room.
            do {
                z.next_out = reinterpret_cast<Bytef*>(out.data());
                z.avail_out = static_cast<uInt>(out.size());
                deflate(&z, flush);
                gz.append(out.data(), out.size() - z.avail_out);
            } while (z.avail_out == 0);
        }
        deflateEnd(&z);
        return gz;
    }

    // Written and read on different threads, the server's and the test's, hence atomic.
    std::atomic<bool> stopping_{false}, trickleStarted_{false}, trickleEnded_{false};
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

class RemoteOverHttp : public AdsTest {
protected:
    // Fetches from that address (through the settings, as deployed) and waits for the outcome.
    void FetchFrom(const std::string& address, double timeoutSeconds = 0.4) {
        world->settings()["deployment"]["remoteConfigUrl"] = address;
        Behave({{"remote", {{"source", "http"}, {"timeoutSeconds", timeoutSeconds}}}});
        Make<Firebasecall>("Firebasecall");
        // A real request takes real time, so the world runs until either outcome is logged. The
        // assertion leaves only this helper if neither comes; the calling test goes on to its own
        // checks.
        ASSERT_TRUE(RunUntil([&] {
            return Logged("Fetch completed successfully!") || Logged("Fetch encountered an error.");
        }));
        Run(0.2); // activation and the copy, when there is one
    }
    // Belongs to the derived fixture, so it is stopped before the AdsTest part is torn down.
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
    // "/missing" has no handler and gives a 404. The five paths use up the five requests an hour
    // that pass the throttle.
    for (const char* path : {"/error", "/malformed", "/wrongshape", "/slow", "/missing"}) {
        SCOPED_TRACE(path);
        FetchFrom(server.Address(path));
        EXPECT_TRUE(Logged("Fetch encountered an error."));
        EXPECT_TRUE(Logged("Fetch failed for unknown reason"));
        EXPECT_FALSE(Firebasecall::Inter_Ads_Status);
        // Zero, not the default of 10: a failed fetch does not bring in the defaults either.
        EXPECT_EQ(Firebasecall::rateUs_value, 0.0);
        for (auto& l : log.Lines())
            EXPECT_EQ(l.text.find("127.0.0.1"), std::string::npos) << l.text;
        // Walks over a copy, because destroying a root may change the world's own list.
        // Firebasecall persists and keeps its first instance, so the old one must go before the
        // next round.
        for (GameObject* r : std::vector<GameObject*>(world->persistentRoots()))
            world->Destroy(r);
        Frames(1);
        // Without this, the next FetchFrom would find the previous round's outcome and return at
        // once.
        log.Clear();
    }
}

// Fresh stand-ins per answer: more than five requests in an hour are throttled.
class RemoteBounds : public RemoteOverHttp, public ::testing::WithParamInterface<const char*> {};

TEST_P(RemoteBounds, AnOversizedOrTricklingAnswerFailsWithinItsBounds) {
    // Room for a loaded machine, except for the trickle, which must be cut off at its deadline.
    bool trickle = std::string(GetParam()) == "/trickle";
    FetchFrom(server.Address(GetParam()), trickle ? 0.4 : 4.0);
    EXPECT_TRUE(Logged("Fetch encountered an error."));
    EXPECT_TRUE(Logged("Fetch failed for unknown reason"));
    if (trickle) {
        EXPECT_TRUE(Logged("Remote configuration: no whole answer within"));
    } else {
        EXPECT_TRUE(Logged("Remote configuration: the answer is larger than 64 KiB")) << "read no further";
    }
    EXPECT_FALSE(Firebasecall::Inter_Ads_Status);
}

INSTANTIATE_TEST_SUITE_P(Answers, RemoteBounds, ::testing::Values("/large", "/inflating", "/trickle"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names.
                             return std::string(info.param + 1); // the path without its slash
                         });

// FetchFrom is not used, since it would wait for an outcome. The 60 s limit is longer than the 20
// s trickle, so a time-out cannot be what ends the request.
TEST_F(RemoteOverHttp, ARequestStillRunningNeverHoldsUpTheEnd) {
    world->settings()["deployment"]["remoteConfigUrl"] = server.Address("/trickle");
    // As in play, on the wall clock: a scenario's game clock waits for an answer at its due frame.
    ConnectStandIns(*world, StandInMode::Play);
    Behave({{"remote", {{"source", "http"}, {"timeoutSeconds", 60}}}});
    Make<Firebasecall>("Firebasecall");
    ASSERT_TRUE(RunUntil([&] { return server.TrickleStarted(); }));
    Services::InstallStandIns(); // what quitting does to the stand-ins
    // Had the replacement waited for the request, the server would have sent its last byte and set
    // this flag.
    EXPECT_FALSE(server.TrickleEnded()) << "the old stand-in cut its request off instead of waiting for it";
}

TEST_F(RemoteOverHttp, NoDeployedAddressServesTheShippedDocument) {
    FetchFrom("");
    EXPECT_TRUE(Firebasecall::Inter_Ads_Status);
    EXPECT_TRUE(Firebasecall::Rewrded_Ads_Status);
    EXPECT_EQ(Firebasecall::Frequency_Count, 1.0) << "interstitials are paced";
    // The delay and the rating are checked against lower bounds, so the shipped document can be
    // tuned without touching this test.
    EXPECT_GE(Firebasecall::addDeleyTime, 30.0) << "at least 30 s between interstitials";
    EXPECT_GE(Firebasecall::rateUs_value, 1.0) << "a rating level is picked";
}

} // namespace
} // namespace br::test
