#pragma once
// "Sale report": adopts the scale's price decimal code, reads the sale block (total price, unit
// price, weight) and the weighing unit, and gives the three texts of a new row of the live-value
// grid. Talks only to the link and a progress sink; the grid and the day file stay with the
// caller.

#include "link/ProgressSink.h"
#include "link/SLXBusComm.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <span>

/// The sale block as the scale keeps it. Prices count the smallest price step (the price times
/// 10^PriceDecimal).
struct TSaleBlock {
    std::uint64_t TotalPrice = 0; ///< 5 bytes
    std::uint32_t UnitPrice = 0;  ///< 4 bytes
    std::uint16_t WeightGrams = 0;
};

/// The texts of grid columns 1 to 3, also the fields of a day file line.
struct TSaleReportRow {
    QString UnitPrice;
    QString Weight;
    QString TotalPrice;

    bool operator==(const TSaleReportRow &) const = default;
};

/// Decodes the 11 bytes of the sale block (big-endian fields); fewer bytes decode as zeros.
TSaleBlock DecodeSaleBlock(std::span<const std::uint8_t> bytes);

/// The unit text of a weighing unit byte: low three bits 0 "kg", 3 "g", otherwise empty.
QString WeighingUnitText(std::uint8_t unitByte);

/// The row's texts with the price options in force: prices scaled by PriceDecimal and formatted
/// with PriceFormat, the weight as "250g" for the unit "g", else as kilograms with three
/// decimals followed by the unit text ("1.250kg", or "1.250" without a unit). Decimal points
/// are the locale's.
TSaleReportRow FormatSaleRow(const TSaleBlock &block, const QString &unitText);

/// Runs the report behind progress: Show, the exchange, Close. A known price decimal code is
/// adopted (price options set and saved to config.ini, the PLU grid not re-formatted); an
/// unknown one changes nothing. A failed step shows its error text and waits for the operator;
/// after Cancel it ends silently. Returns the row on success, with the progress closed. When
/// config.ini cannot be written, EIniFileException propagates after the progress has been
/// closed, without the disconnect.
std::optional<TSaleReportRow> SaleReport(TSLXBusComm &link, IProgressSink &progress);
