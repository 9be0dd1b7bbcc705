/*
 * Compares the scale's contents with the table and writes nothing. After the price settings check
 * it connects, reads the identification, connects again, reads the price decimal byte, then reads
 * each PLU image in turn. Each expected image is built as a download would build it and compared
 * byte for byte with what the scale returns. The steps are chained with &&, so the first failure
 * stops the rest, and differences keeps what was found until then.
 */
#include "plu/VerifyPLU.h"

#include "plu/DecodeField.h"
#include "plu/DownloadPLU.h"
#include "plu/PLUImage.h"
#include "plu/PriceOptions.h"
#include "plu/TransferSteps.h"

#include <cmath>
#include <span>

using namespace ScaleMemoryMap;

namespace {

// The price is the integer decoded from the image, divided by 10 to the power PriceDecimal: 1250
// with PriceDecimal 2 gives 12.50. A unit code that is neither kg nor pieces is shown by its
// number, so the entry stays readable.
QString ImageText(std::span<const std::uint8_t> image)
{
    const PriceSettings &prices = Prices();
    const double integer = DecodeField(2, image, 1, 3, 0).toDouble();
    const QString price = prices.FormatPrice(integer / std::pow(10.0, prices.Options.PriceDecimal));
    QString unit;
    if (image[0] == UnitCodeKg)
        unit = TPLUTable::UnitNames().value(0);
    else if (image[0] == UnitCodePzs)
        unit = TPLUTable::UnitNames().value(1);
    else
        unit = QStringLiteral("unit code %1").arg(image[0]);
    return price + u' ' + unit;
}

bool ComparePriceCode(TTransferSteps &steps, std::vector<TPLUDifference> &differences)
{
    if (!steps.Read(steps.PriceDecimalByte(), Msg::VerifyPLUError))
        return false;
    // Only the low nibble is compared on both sides, so higher bits in the scale's byte never
    // count as a difference.
    const int inScale = steps.Link().DataBuffer[0] & 0x0F;
    const int inTable = Prices().Options.PriceDot & 0x0F;
    if (inScale != inTable)
        differences.push_back({0, QString::number(inTable), QString::number(inScale)});
    return true;
}

bool ComparePLUs(TTransferSteps &steps, TArvelencode &codec, const TPLUTable &table,
                 std::vector<TPLUDifference> &differences)
{
    IProgressSink &progress = steps.Progress();
    progress.SetTotalPackages(PLUCount);
    progress.SetStatus(MsgText(Msg::VerifyPLU), false);
    std::uint8_t unitCode = UnitCodeKg;
    for (int n = 1; n <= PLUCount; ++n) {
        progress.SetCurrentPackage(n);
        std::uint8_t expected[PLUImageLength] = {};
        // The expected row n is built from the table before PLU n is read.
        PLUImage::BuildRow(codec, table, n, expected, unitCode);
        if (!steps.Read(PLU(n), Msg::VerifyPLUError))
            return false;
        const std::span<const std::uint8_t> held(steps.Link().DataBuffer, PLUImageLength);
        // Each differing PLU adds one entry, with both sides rendered through ImageText.
        if (!std::equal(held.begin(), held.end(), std::begin(expected)))
            differences.push_back({n, ImageText(expected), ImageText(held)});
    }
    return true;
}

} // namespace

bool VerifyPLU(TSLXBusComm &link, IProgressSink &progress, TArvelencode &codec, const TPLUTable &table,
               std::vector<TPLUDifference> &differences)
{
    differences.clear();
    TTransferSteps steps(link, progress, codec);
    progress.Show();
    if (const QString fault = PriceSettingsFault(); !fault.isEmpty())
        return steps.Fail(fault);
    progress.SetStatus(MsgText(Msg::Connect), false);
    // Finish runs only when every comparison has been made; the first false step ends the chain.
    return steps.Connect() && steps.ReadIdentification() && steps.Connect() &&
           ComparePriceCode(steps, differences) && ComparePLUs(steps, codec, table, differences) &&
           steps.Finish();
}

QString DifferenceText(const TPLUDifference &difference, const QString &source)
{
    // PLU 0 marks the price decimal code entry.
    const QString what = difference.PLU > 0 ? QStringLiteral("PLU %1").arg(difference.PLU)
                                            : QStringLiteral("Price decimal code");
    return QStringLiteral("%1: %2 in %3, %4 in the scale")
        .arg(what, difference.InTable, source, difference.InScale);
}
