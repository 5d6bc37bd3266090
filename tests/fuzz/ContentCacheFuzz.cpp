// The content cache's file reader on any bytes: it never crashes, and a body it hands back is
// exactly what the file's header vouches for, so writing it again gives the same file.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/content/ContentCache.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::ContentCache;
    using fuzz_support::Expect;
    const auto file = fuzz_support::Text(data, size);
    // The address and version the seeds were written for, and one they were not.
    for (const int version : {5, 6}) {
        std::string why;
        const auto body = ContentCache::Parse(file, "https://127.0.0.1/b41/chapter6", version, &why);
        Expect(body.has_value() == why.empty(), "a miss says why, a hit does not");
        if (body)
            Expect(ContentCache::Format("https://127.0.0.1/b41/chapter6", version, *body) == file,
                   "a body read back is the whole file's");
    }
    return 0;
}
