/*
 * Ties a uniquely named folder to the lifetime of an object.
 */
#include "TempDir.h"

#include <cstdlib>
#include <stdexcept>

namespace br::test {

TempDir::TempDir(const std::string& label) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("bladerail-" + label + "-XXXXXX")).string();
    // mkdtemp replaces the X characters in place, so pattern holds the real path afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

} // namespace br::test
