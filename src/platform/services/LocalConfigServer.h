#pragma once
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace br {

// Serves one document of the assets folder over HTTP on a loopback port, on a thread of its own:
// the desktop's remote side for the shipped remote configuration when no address is deployed.
class LocalConfigServer {
public:
    // Starts serving `file` at "/" + its name; `address()` is empty when no port could be had.
    explicit LocalConfigServer(std::string file);
    ~LocalConfigServer();
    LocalConfigServer(const LocalConfigServer&) = delete;
    LocalConfigServer& operator=(const LocalConfigServer&) = delete;

    // "http://127.0.0.1:PORT/NAME".
    const std::string& address() const { return address_; }

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::string address_;
};

} // namespace br
