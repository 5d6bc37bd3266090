// The JSON reader on any bytes: it never throws or crashes, and whatever it reads prints to a
// text that reads back to the same print.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/json/Json.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using fuzz_support::Expect;
    const engine::ParseResult parsed = engine::ParseJson(fuzz_support::Text(data, size));
    Expect(parsed.Ok() == parsed.error.empty(), "an error exactly when nothing was read");
    Expect(parsed.duplicateKeys.size() <= parsed.duplicateKeyCount, "listed duplicates are counted");
    if (!parsed.Ok()) return 0;
    const std::string printed = engine::Dump(*parsed.value);
    const engine::ParseResult again = engine::ParseJson(printed);
    Expect(again.Ok(), "a printed value reads");
    Expect(again.duplicateKeyCount == 0, "a printed object has each key once");
    Expect(engine::Dump(*again.value) == printed, "print, read, print gives the same text");
    // The server's form and the typed reads take any value.
    engine::DumpWire(*parsed.value);
    const engine::Json* first = engine::At(*parsed.value, 0);
    if (!first && parsed.value->is_object() && !parsed.value->empty()) first = &parsed.value->begin().value();
    engine::GetInt(first, 0);
    engine::GetFloat(first, 0);
    engine::GetString(first, "");
    return 0;
}
