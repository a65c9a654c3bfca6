#pragma once
#include <string_view>

// Store-internal: shared by the two accessors over the one installed store.
namespace br {

class KeyValueStore;

// The installed store for a write of key, or null after warning once that writes are dropped.
KeyValueStore* StoreForWrite(std::string_view key);

} // namespace br
