#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "TempDir.h"
#include "platform/store/KeyValueStore.h"

namespace br::test {

// The int committed to disk under key, read through a connection of its own (so it sees only
// committed data); nullopt when absent.
std::optional<int> CommittedInt(const std::filesystem::path& dataDir, const std::string& key);

// Opens a store or fails the test.
std::unique_ptr<KeyValueStore> OpenStore(const std::filesystem::path& dataDir);

// A store in a fresh folder, installed as the process-wide one for game code.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Closes and reopens the store in the same folder, as a restart of the game would.
    void Reopen();

    TempDir dir{"store"};
    std::unique_ptr<KeyValueStore> store;
};

} // namespace br::test
