#pragma once
#include <filesystem>
#include <string>

namespace br::test {

// A fresh folder under the temporary directory ("bladerail-LABEL-XXXXXX"), removed with everything
// in it.
class TempDir {
public:
    explicit TempDir(const std::string& label = "test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace br::test
