#pragma once
// A multicast list of handlers taking one JSON value that may be absent (a connection error
// carries none; a JSON null is a value). Handlers are keyed by object and operation; a handler
// added while the list is being raised is first called on the next raise.

#include <optional>

#include "engine/core/Notice.h"
#include "engine/json/Json.h"

namespace Vorrendal {

class JSONEvent : public engine::Notice<const engine::MaybeJson&> {
public:
    using Notice::Raise;
    // Raises with no value.
    void Raise() { Notice::Raise(std::nullopt); }
};

}  // namespace Vorrendal
