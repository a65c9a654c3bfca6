#pragma once
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace br {

// The JSON-lines log of calls into outside services (<data>/services.jsonl). Appends whole lines;
// when the file passes its size limit it becomes services.jsonl.1 (replacing an older one) and a
// fresh file starts, so two files at most are kept. Opened close-on-exec, so programs the game
// starts (a browser) never inherit it. Main thread only.
class ServiceLogFile {
public:
    static constexpr std::uintmax_t kDefaultLimit = 4u << 20;

    explicit ServiceLogFile(std::filesystem::path path, std::uintmax_t limit = kDefaultLimit);
    ~ServiceLogFile();
    ServiceLogFile(const ServiceLogFile&) = delete;
    ServiceLogFile& operator=(const ServiceLogFile&) = delete;

    // Writes the line and a line break; rotates first when the line would pass the limit.
    void WriteLine(std::string_view line);

private:
    void Open();
    void Rotate();

    std::filesystem::path path_;
    std::uintmax_t limit_;
    std::uintmax_t size_ = 0;
    int fd_ = -1;
};

} // namespace br
