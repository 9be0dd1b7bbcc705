#pragma once
// "Download PLU": sends the prices and units of the PLU grid into the scale, after setting the
// scale's price decimal code to the current mode. Talks only to the link and a progress sink.

#include "link/Arvelencode.h"
#include "link/ProgressSink.h"
#include "link/SLXBusComm.h"
#include "plu/PLUTable.h"

#include <QString>

/// The refusal of the first PLU whose price the scale cannot hold (its price times
/// 10^PriceDecimal, rounded half to even, below 0 or above 16777215), naming the PLU, its price
/// and the range; an empty text when every price fits. A price that is not a number counts as 0.
QString UnfitPriceText(const TPLUTable &table);

/// Why the price settings cannot be sent: "price decimal" outside 0..3 or "Price Dot" not one of
/// the six mode codes, naming the config.ini key; an empty text when they can.
QString PriceSettingsFault();

/// Runs the whole download behind progress: Show, the exchange, Close. A price that does not fit
/// the scale, or price settings PriceSettingsFault refuses, are refused before anything is sent.
/// When any exchange needed a retransmission, every location written from the first such
/// exchange on is read back; those that differ are written again and read once more, and a
/// location that still differs fails the download naming it. A clean line sends no extra frame. A failed step shows its error text and waits
/// for the operator; after Cancel it ends silently. Nothing already written is undone.
/// Returns true on success, with the progress closed; the caller then shows "Download PLU OK!".
/// The table is not changed.
bool DownloadPLU(TSLXBusComm &link, IProgressSink &progress, TArvelencode &codec, const TPLUTable &table);
