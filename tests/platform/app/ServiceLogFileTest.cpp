// The service log: whole lines, two files at most, and a handle no started program inherits.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/app/ServiceLogFile.h"

namespace br::test {
namespace {

namespace fs = std::filesystem;

TEST(ServiceLog, RotatesPastItsLimitAndIsClosedOnExec) {
    std::string pattern = (fs::temp_directory_path() / "bladerail-log-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    fs::path dir = pattern;
    fs::path path = dir / "services.jsonl";
    {
        ServiceLogFile log(path, 100);
        // The one open handle on the file carries close-on-exec.
        int flags = -1;
        for (auto& e : fs::directory_iterator("/proc/self/fd")) {
            std::error_code ec;
            if (fs::read_symlink(e.path(), ec) == path)
                flags = fcntl(std::stoi(e.path().filename()), F_GETFD);
        }
        ASSERT_NE(flags, -1) << "the log is open";
        EXPECT_TRUE(flags & FD_CLOEXEC);

        for (int i = 0; i < 20; ++i)
            log.WriteLine("{\"line\": " + std::to_string(i) + "}");
    }
    EXPECT_LE(fs::file_size(path), 100u);
    ASSERT_TRUE(fs::exists(dir / "services.jsonl.1"));
    EXPECT_LE(fs::file_size(dir / "services.jsonl.1"), 100u);
    std::ifstream in(path);
    std::string last, line;
    while (std::getline(in, line))
        last = line;
    EXPECT_EQ(last, "{\"line\": 19}") << "whole lines, the newest in the current file";
    fs::remove_all(dir);
}

} // namespace
} // namespace br::test
