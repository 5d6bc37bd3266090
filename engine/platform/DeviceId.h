#pragma once
// The device identifier: a random version-4 UUID made once per installation and kept in the file
// "device-id" in the data folder, outside the key-value store, so wiping the player's data keeps
// it. A file that does not hold such an id is replaced, with a warning.

#include <string>
#include <string_view>

namespace engine {

class DeviceId {
public:
    static constexpr const char* kFileName = "device-id";

    // The stored id, made and stored at first use. Without a usable data folder: an id for this
    // run only, with an error line.
    static std::string Get();

    // A fresh random id, lower case: "xxxxxxxx-xxxx-4xxx-[89ab]xxx-xxxxxxxxxxxx".
    static std::string MakeRandom();
    // The form MakeRandom writes, exactly.
    static bool IsValid(std::string_view text);
};

}  // namespace engine
