/*
 * Runs the sale report exchange and turns the scale's raw sale block into display texts.
 * RunSaleReport chains connect, adopting the price code, reading the sale block and weighing unit,
 * and disconnect, and stops at the first false. The code is adopted before the block is read, so
 * FormatSaleRow scales and formats with the scale's own decimals. DecodeSaleBlock and
 * FormatSaleRow touch nothing but Prices().
 */
#include "plu/SaleReport.h"

#include "link/Arvelencode.h"
#include "link/MessageTable.h"
#include "plu/PriceModes.h"
#include "plu/PriceOptions.h"
#include "plu/TransferSteps.h"

#include <cmath>

using namespace ScaleMemoryMap;

namespace {

constexpr int TotalPriceOffset = 0;
constexpr int TotalPriceLength = 5;
constexpr int UnitPriceOffset = 5;
constexpr int UnitPriceLength = 4;
constexpr int WeightOffset = 9;
constexpr int WeightLength = 2;

// Reads length bytes from offset as one big-endian number; bytes past the end count as 0, so a
// short buffer still decodes. Example: 00 00 00 30 39 gives 12345.
std::uint64_t BigEndian(std::span<const std::uint8_t> bytes, int offset, int length)
{
    std::uint64_t value = 0;
    for (int i = offset; i < offset + length; ++i)
        value = (value << 8) | (static_cast<size_t>(i) < bytes.size() ? bytes[static_cast<size_t>(i)] : 0);
    return value;
}

// With decimals 2, count 12345 becomes 123.45 and shows as "123.45". FormatPrice uses PriceFormat,
// which ApplyPriceMode sets together with PriceDecimal.
QString FormatCount(std::uint64_t count, int decimals)
{
    const auto value = static_cast<double>(count);
    if (decimals == 0)
        return Prices().FormatPrice(value);
    return Prices().FormatPrice(value / std::pow(10.0, decimals));
}

QString FormatWeight(std::uint16_t grams, const QString &unitText)
{
    // For 1250 grams, unit "g" gives "1250g" and unit "kg" gives "1.250kg".
    if (unitText == QLatin1String("g"))
        return QString::number(grams) + unitText;
    QString kilograms = QString::asprintf("%.3f", grams / 1000.0);
    kilograms.replace(u'.', PriceSettings::DecimalSeparator());
    return kilograms + unitText;
}

bool AdoptScaleCode(TTransferSteps &steps)
{
    // Reads the fixed sale-report price decimal byte rather than a map-dependent one, because no
    // identification byte is read in this exchange.
    if (!steps.Read(PriceDecimalByteForSaleReport, Msg::SaleReportError))
        return false;
    AdoptPriceCode(steps.Link().DataBuffer[0] & 0x0F); // an unknown code keeps the options in force
    return true;
}

bool ReadSale(TTransferSteps &steps, TSaleBlock &block, QString &unitText)
{
    steps.Progress().SetStatus(MsgText(Msg::SaleReport), false);
    if (!steps.Read(SaleBlock, Msg::SaleReportError))
        return false;
    // Only SaleBlock.Length bytes of DataBuffer are decoded; any field reaching past them decodes
    // as zero.
    block = DecodeSaleBlock(std::span<const std::uint8_t>(steps.Link().DataBuffer, SaleBlock.Length));
    if (!steps.Read(WeighingUnit, Msg::SaleReportError))
        return false;
    unitText = WeighingUnitText(steps.Link().DataBuffer[0]);
    return true;
}

bool RunSaleReport(TTransferSteps &steps, TSaleBlock &block, QString &unitText)
{
    steps.Progress().SetStatus(MsgText(Msg::Connect), false);
    return steps.Connect() && AdoptScaleCode(steps) && ReadSale(steps, block, unitText) && steps.Finish();
}

} // namespace

TSaleBlock DecodeSaleBlock(std::span<const std::uint8_t> bytes)
{
    TSaleBlock block;
    block.TotalPrice = BigEndian(bytes, TotalPriceOffset, TotalPriceLength);
    block.UnitPrice = static_cast<std::uint32_t>(BigEndian(bytes, UnitPriceOffset, UnitPriceLength));
    block.WeightGrams = static_cast<std::uint16_t>(BigEndian(bytes, WeightOffset, WeightLength));
    return block;
}

QString WeighingUnitText(std::uint8_t unitByte)
{
    switch (unitByte & 0x07) {
    case 0:
        return QStringLiteral("kg");
    case 3:
        return QStringLiteral("g");
    default:
        return {};
    }
}

TSaleReportRow FormatSaleRow(const TSaleBlock &block, const QString &unitText)
{
    const int decimals = Prices().Options.PriceDecimal;
    return {FormatCount(block.UnitPrice, decimals), FormatWeight(block.WeightGrams, unitText),
            FormatCount(block.TotalPrice, decimals)};
}

std::optional<TSaleReportRow> SaleReport(TSLXBusComm &link, IProgressSink &progress)
{
    TArvelencode codec; // the report writes nothing, so no field is ever encoded
    TTransferSteps steps(link, progress, codec);
    progress.Show();
    TSaleBlock block;
    QString unitText;
    try {
        if (!RunSaleReport(steps, block, unitText))
            return std::nullopt;
    } catch (...) {
        // A settings file that cannot be written ends the report; the progress must not stay up.
        progress.Close();
        throw;
    }
    return FormatSaleRow(block, unitText);
}
