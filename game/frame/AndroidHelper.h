#pragma once
// Short system toasts.

#include <string>

namespace Vorrendal {

class AndroidHelper {
public:
    AndroidHelper() = delete;

    // Shows `toast` as a short platform toast and always logs "Toasting: " + the text.
    static void DisplayToast(const std::string& toast);
};

}  // namespace Vorrendal
