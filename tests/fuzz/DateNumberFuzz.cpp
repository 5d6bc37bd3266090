// The date-time texts, the stored decimal numbers and the server's number rule on any bytes:
// nothing crashes, and whatever reads prints back to a text that reads the same.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/json/NumberRule.h"
#include "engine/platform/BinaryDateTime.h"
#include "engine/platform/DateTimeText.h"
#include "engine/platform/DecimalText.h"
#include "tests/fuzz/FuzzSupport.h"

// Sends one input through several readers in turn, each taking it from the start as if it were
// alone. Text that a reader refuses is passed over; text that it accepts must survive being
// printed and read again. The same bytes are then copied into plain numbers, so the server's rule
// also meets values no text would spell.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using fuzz_support::Expect;
    const auto text = fuzz_support::Text(data, size);

    if (const auto moment = engine::DateTimeText::Parse(text)) {
        const auto again = engine::DateTimeText::Parse(engine::DateTimeText::WithOffset(*moment, 0));
        Expect(again && *again == *moment, "a date-time read prints back to the same moment");
    }
    // Both sides are optionals, so a second read that fails differs from the held value and breaks
    // the promise too.
    if (const auto value = engine::DecimalText::ParseInt64(text))
        Expect(engine::DecimalText::ParseInt64(engine::DecimalText::Format(*value)) == value,
               "a decimal number prints back to itself");
    if (const auto value = engine::DecimalText::ParseInt32(text))
        Expect(engine::DecimalText::ParseInt64(text) == *value, "a 32-bit number reads the same as 64 bits");
    if (const auto moment = engine::BinaryDateTime::Parse(text)) {
        const auto again = engine::BinaryDateTime::Parse(moment->ToText());
        Expect(again && *again == *moment, "a packed date-time prints back to itself");
    }

    // The bytes as numbers for the server's rule.
    double d = 0;
    float f = 0;
    int32_t i = 0;
    // An input shorter than the number fills only its first bytes; the rest stay zero from the
    // initialisers above.
    std::memcpy(&d, data, std::min(size, sizeof d));
    std::memcpy(&f, data, std::min(size, sizeof f));
    std::memcpy(&i, data, std::min(size, sizeof i));
    engine::ReadWireInt(d);
    engine::SaturatingTruncate<int32_t>(d);
    engine::SaturatingTruncate<int64_t>(d);
    const std::string wire = engine::FormatWireNumber(f);
    // Infinity and NaN are left out because their difference is NaN, which fails every comparison.
    // For zero the tolerance is zero, so it must come back exactly.
    if (std::isfinite(f)) {
        const double back = std::strtod(wire.c_str(), nullptr);
        Expect(std::fabs(back - f) <= std::fabs(static_cast<double>(f)) * 1e-6, "a wire number reads back to 7 digits");
    }
    const int read = engine::ReadWireInt(std::strtod(engine::FormatWireInt(i).c_str(), nullptr));
    // Subtracting as doubles avoids int overflow. The slack grows with the number: 1 for zero, 2
    // for a million, 2001 for two thousand million.
    Expect(std::fabs(static_cast<double>(read) - i) <= std::fabs(static_cast<double>(i)) * 1e-6 + 1,
           "an int sent to the server comes back within its float's precision");
    return 0;
}
