#pragma once
// "Upload PLU": reads the prices and units of the 70 PLUs out of the scale into the table, after
// adopting the scale's price decimal mode. Talks only to the link and a progress sink; asking
// whether to save the current table first stays with the caller.

#include "link/Arvelencode.h"
#include "link/ProgressSink.h"
#include "link/SLXBusComm.h"
#include "plu/PLUTable.h"

/// Clears the table (names empty, no file) and marks it modified, then runs the exchange behind
/// progress: Show, the exchange, Close. The scale's price decimal code selects the mode in force
/// (saved to config.ini, the grid not re-formatted; an unknown code keeps the mode); each PLU
/// read fills its price and unit as it arrives. A failed step shows its error text and waits for
/// the operator; after Cancel it ends silently; rows not yet read keep the cleared values.
/// Returns true on success, with the progress closed; the caller then shows "Upload PLU OK!".
/// TableModified is set whatever the outcome. When config.ini cannot be written,
/// EIniFileException propagates after the progress has been closed.
bool UploadPLU(TSLXBusComm &link, IProgressSink &progress, TArvelencode &codec, TPLUTable &table);
