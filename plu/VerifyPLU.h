#pragma once
// "Verify PLU": reads the 70 PLUs and the price decimal byte out of the scale and compares them
// with what a download of the table would have written. Reads only; the scale is not changed.

#include "link/Arvelencode.h"
#include "link/ProgressSink.h"
#include "link/SLXBusComm.h"
#include "plu/PLUTable.h"

#include <QString>
#include <vector>

/// One location where the scale holds something other than the table would give it.
struct TPLUDifference {
    int PLU = 0;     ///< 1..70; 0 for the price decimal code
    QString InTable; ///< "12.50 kg"; for the code, the code of the price settings
    QString InScale; ///< the same for what the scale holds
};

/// Runs the comparison behind progress: Show, the exchange, Close. The price settings are
/// checked first as a download checks them (PriceSettingsFault). A failed step shows its error
/// text and waits for the operator; after Cancel it ends silently. Returns true when the
/// comparison was made, with differences holding one entry per differing location in the
/// order price decimal code, PLU 1..70 (empty when the scale holds the table).
bool VerifyPLU(TSLXBusComm &link, IProgressSink &progress, TArvelencode &codec, const TPLUTable &table,
               std::vector<TPLUDifference> &differences);

/// "PLU 5: 12.50 kg in the table, 0.00 kg in the scale", or for the code
/// "Price decimal code: 3 in the table, 11 in the scale"; source replaces "the table".
QString DifferenceText(const TPLUDifference &difference, const QString &source = QStringLiteral("the table"));
