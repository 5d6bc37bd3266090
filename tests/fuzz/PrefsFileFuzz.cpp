// The store's page reader, which reads damaged files, on any bytes: the input is a store file and
// its WAL (the first four bytes give the file's length). Nothing crashes or reads out of bounds.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/storage/detail/PrefsFileReader.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint32_t fileSize = 0;
    if (size >= 4) std::memcpy(&fileSize, data, 4);
    const size_t rest = size >= 4 ? size - 4 : 0;
    const size_t split = std::min<size_t>(fileSize, rest);
    const std::string file(reinterpret_cast<const char*>(data) + (size - rest), split);
    const std::string wal(reinterpret_cast<const char*>(data) + (size - rest) + split, rest - split);
    engine::detail::PrefsFileReader::ReadBytes(file, wal);
    return 0;
}
