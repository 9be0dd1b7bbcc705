#pragma once
// "Get AllValue": polls the scale once for its live reading, a text frame, and turns it into
// the line the live-value panel adds: the reading ("-1.250kg;12.40;15.50") or the scale's state
// ("scale plate is lifted"). No connect, start or disconnect is sent.

#include "link/ProgressSink.h"
#include "link/SLXBusComm.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <span>

/// The line of a complete 22-byte live-value frame (STX at 0, ETX at 21): the state text when
/// offsets 1 to 20 are all 'I', 'N' or 'S'; otherwise weight (grams at 2..6, '-' at 1 for a
/// negative one) in kilograms with three decimals and "kg", ";", unit price (hundredths at
/// 8..13) and ";" total price (hundredths at 15..20), each with two decimals and the locale's
/// decimal separator. A field that is not a number counts as 0.
QString LiveValueLine(std::span<const std::uint8_t> frame);

/// Runs the poll behind progress ("Connect...", then "Disconnect..." and Close). Returns the
/// line on success. A frame that is not a whole 22-byte STX..ETX frame (a short one, or one
/// whose end never came) is a protocol error: "Protocol...Error!" is shown and nothing is
/// returned; so it is after a failed poll while the link's ShortFrame is set. Any other failed
/// poll shows "Connect...Error!". Both are shown until acknowledged (nothing after Cancel).
/// FrameMode is cleared in every case; ShortFrame after every failure.
std::optional<QString> GetAllValue(TSLXBusComm &link, IProgressSink &progress);
