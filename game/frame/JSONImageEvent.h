#pragma once
// A multicast list of handlers taking a JSON value that may be absent and a decoded picture.

#include "engine/core/Notice.h"
#include "engine/json/Json.h"
#include "engine/render/Image.h"

namespace Vorrendal {

class JSONImageEvent : public engine::Notice<const engine::MaybeJson&, const engine::Image&> {};

}  // namespace Vorrendal
