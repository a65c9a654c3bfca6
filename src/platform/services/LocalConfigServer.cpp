/*
 * Answers requests for a single JSON file on a loopback port, with the constructor binding and
 * starting a listening thread and the destructor ending it.
 */
#include "platform/services/LocalConfigServer.h"

#include <filesystem>
#include <fstream>
#include <httplib.h>
#include <sstream>
#include <thread>

namespace br {

LocalConfigServer::LocalConfigServer(std::string file) : server_(std::make_unique<httplib::Server>()) {
    std::string name = "/" + std::filesystem::path(file).filename().string();
    // The file is read anew on each request, so edits show without a restart.
    server_->Get(name, [file](const httplib::Request&, httplib::Response& res) {
        std::ifstream in(file);
        if (!in) {
            res.status = 404;
            return;
        }
        std::stringstream body;
        body << in.rdbuf();
        res.set_content(body.str(), "application/json");
    });
    int port = server_->bind_to_any_port("127.0.0.1");
    // No thread starts and the address stays empty.
    if (port <= 0) return;
    address_ = "http://127.0.0.1:" + std::to_string(port) + name;
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() only reaches a server that is already listening.
    for (int i = 0; i < 2000 && !server_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalConfigServer::~LocalConfigServer() {
    // Stopping first ends the listening loop; join would otherwise wait forever.
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

} // namespace br
