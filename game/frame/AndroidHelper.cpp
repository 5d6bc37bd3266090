/*
 * Passes a message to the platform's toast display, then writes the same text to the log.
 */
#include "game/frame/AndroidHelper.h"

#include "engine/core/Log.h"
#include "engine/platform/Toasts.h"

namespace Vorrendal {

void AndroidHelper::DisplayToast(const std::string& toast) {
    engine::Toasts::Show(toast);
    std::string line = "Toasting: ";
    line += toast;
    engine::Log::Info(line);
}

}  // namespace Vorrendal
