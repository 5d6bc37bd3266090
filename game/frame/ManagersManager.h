#pragma once
// The home scene's bootstrap: creates every service template once per process, as objects that
// survive scene loads, then removes itself (copies in later scenes only remove themselves).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Notice.h"
#include "engine/core/Templates.h"

namespace Vorrendal {

class ManagersManager : public engine::Component {
public:
    std::vector<engine::Template> managers;  // service templates, created in this order

    static engine::Notice<> Created;  // raised once, after the templates are created
    static bool IsInitialized() { return _initialized; }
    // Once per world: a process that runs one world after another calls this before the next.
    static void ForgetInitialization() { _initialized = false; }

protected:
    void OnCreated() override;

private:
    static inline bool _initialized = false;
};

}  // namespace Vorrendal
