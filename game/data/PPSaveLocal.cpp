/*
 * One stored flag that can be read and set but not cleared here; wiping the store resets it.
 */
#include "game/data/PPSaveLocal.h"

#include "game/data/PPConstants.h"
#include "game/data/PrefsAccess.h"

namespace Vorrendal {

bool PPSaveLocal::GetCurrencyConversion() { return prefs::GetFlag(PPConstants::currencyConversion); }
void PPSaveLocal::SetCurrencyConversion() { prefs::SetFlag(PPConstants::currencyConversion, true); }

}  // namespace Vorrendal
