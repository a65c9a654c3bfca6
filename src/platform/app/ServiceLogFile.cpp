/*
 * Appends lines to a log through one descriptor and a running byte count. Open reads the count
 * from the file, so lines left by an earlier run count towards the limit, and WriteLine adds what
 * it wrote. Rotation closes, renames and reopens, which takes the count anew.
 */
#include "platform/app/ServiceLogFile.h"

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/engine/Log.h"

namespace br {

ServiceLogFile::ServiceLogFile(std::filesystem::path path, std::uintmax_t limit)
    : path_(std::move(path)), limit_(limit) {
    Open();
}

ServiceLogFile::~ServiceLogFile() {
    if (fd_ >= 0) ::close(fd_);
}

void ServiceLogFile::Open() {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        Log::Warning("Cannot write the service log " + path_.string());
        return;
    }
    struct stat st {};
    size_ = fstat(fd_, &st) == 0 ? static_cast<std::uintmax_t>(st.st_size) : 0;
}

void ServiceLogFile::Rotate() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    std::error_code ec;
    std::filesystem::rename(path_, path_.string() + ".1", ec);
    if (ec) std::filesystem::remove(path_, ec);
    Open();
}

void ServiceLogFile::WriteLine(std::string_view line) {
    // With a limit of 100 and 95 bytes in the file, a 4-byte line still fits (95 + 4 + 1), while a
    // 5-byte line rotates first. An empty file never rotates, so an overlong line is still
    // written.
    if (size_ > 0 && size_ + line.size() + 1 > limit_) Rotate();
    if (fd_ < 0) return;
    std::string whole(line);
    whole += '\n';
    // One write per line: a crash leaves whole lines behind, and O_APPEND keeps them in order.
    ssize_t n = ::write(fd_, whole.data(), whole.size());
    if (n > 0) size_ += static_cast<std::uintmax_t>(n);
}

} // namespace br
