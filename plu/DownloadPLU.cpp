/*
 * Sends the PLU grid to the scale. Before anything goes out, the price settings and every price
 * are checked, and a refusal fails the steps. RunDownload then connects, reads the identification
 * and connects again. It rewrites the low four bits of the price decimal byte, reads the stamp,
 * writes the PLU images and the stamp, and reads back what a noisy line may have spoiled. Every
 * write goes through one TWrittenLocations, which notes what was sent so that Prove can check it.
 */
#include "plu/DownloadPLU.h"

#include "plu/DownloadPLUReadBack.h"
#include "plu/PLUImage.h"
#include "plu/PLUText.h"
#include "plu/PriceModes.h"
#include "plu/PriceOptions.h"
#include "plu/TransferSteps.h"

#include <cmath>

using namespace ScaleMemoryMap;

namespace {

// The price field of a PLU image is 24 bits wide.
constexpr double LargestScaledPrice = 16777215;
// PriceSettingsFault refuses a "price decimal" above this value.
constexpr int LargestPriceDecimal = 3;

bool FitsScale(const QString &priceText)
{
    double price = 0;
    // A price that cannot be parsed, or a price of zero, goes to the scale as 0, so it always
    // fits.
    if (!PriceSettings::ParsePrice(priceText, price) || price == 0)
        return true; // sent as 0
    // With PriceDecimal 2, a price of 12.345 gives 1234.5, which rounds half to even to 1234. The
    // largest price that fits is then 167772.15.
    const double scaled = PriceSettings::RoundHalfEven(price * std::pow(10.0, Prices().Options.PriceDecimal));
    return std::isfinite(scaled) && scaled >= 0 && scaled <= LargestScaledPrice;
}

bool SetPriceDecimalCode(TTransferSteps &steps, TWrittenLocations &written)
{
    const Location where = steps.PriceDecimalByte();
    if (!steps.Read(where, Msg::SaleReportError))
        return false;
    // The high four bits belong to the scale; only the code in the low four is ours.
    std::uint8_t &byte = steps.Link().DataBuffer[0];
    // With a byte of 0xA3 and PriceDot 5, the byte becomes 0xA5.
    byte = static_cast<std::uint8_t>((byte & 0xF0) | (Prices().Options.PriceDot & 0x0F));
    // The byte is written through TWrittenLocations with plu 0, so Prove can read it back and name
    // it.
    return written.Write(steps, where, 0);
}

bool WritePLUs(TTransferSteps &steps, TArvelencode &codec, const TPLUTable &table, TWrittenLocations &written)
{
    IProgressSink &progress = steps.Progress();
    progress.SetTotalPackages(PLUCount);
    progress.SetStatus(MsgText(Msg::DownloadPLU), false);
    std::uint8_t unitCode = UnitCodeKg;
    for (int n = 1; n <= PLUCount; ++n) {
        progress.SetCurrentPackage(n);
        // BuildRow fills DataBuffer, which written.Write sends and then copies for a later
        // read-back.
        PLUImage::BuildRow(codec, table, n, steps.Link().DataBuffer, unitCode);
        if (!written.Write(steps, PLU(n), n))
            return false;
    }
    return true;
}

bool RunDownload(TTransferSteps &steps, TArvelencode &codec, const TPLUTable &table)
{
    // This is created before the first exchange, so it counts only the retransmissions of this
    // download.
    TWrittenLocations written(steps.Link());
    steps.Progress().SetStatus(MsgText(Msg::Connect), false);
    // Each step runs only if every step before it succeeded. The stamp is written by WriteStamp
    // and only noted afterwards, so it is read back too. Prove comes after all writes and before
    // Finish.
    return steps.Connect() && steps.ReadIdentification() && steps.Connect() &&
           SetPriceDecimalCode(steps, written) && steps.ReadStamp() &&
           WritePLUs(steps, codec, table, written) && steps.WriteStamp() && written.Noted(steps, Stamp, 0) &&
           written.Prove(steps) && steps.Finish();
}

} // namespace

QString UnfitPriceText(const TPLUTable &table)
{
    // Only the first PLU that does not fit is reported, even when several prices do not fit.
    for (int n = 1; n <= TPLUTable::RowCount; ++n) {
        const QString price = table.Cell(TPLUTable::PriceCol, n);
        if (FitsScale(price))
            continue;
        const PriceSettings &prices = Prices();
        // This is the range shown to the operator: 16777215 / 10^2 = 167772.15 when PriceDecimal
        // is 2.
        const double largest = LargestScaledPrice / std::pow(10.0, prices.Options.PriceDecimal);
        return QStringLiteral("PLU %1: price %2 does not fit the scale (%3 to %4)")
            .arg(n)
            .arg(TrimBlanks(price), prices.FormatPrice(0), prices.FormatPrice(largest));
    }
    return {};
}

QString PriceSettingsFault()
{
    const TIniOptions &options = Prices().Options;
    if (options.PriceDecimal < 0 || options.PriceDecimal > LargestPriceDecimal)
        return QStringLiteral("config.ini: \"price decimal\" %1 is not 0, 1, 2 or 3")
            .arg(options.PriceDecimal);
    const TPriceMode *mode = FindPriceMode(options.PriceDot);
    // The mode that FindPriceMode returns must carry exactly this code; otherwise the setting is
    // refused, and the text lists every code in PriceModes.
    if (mode == nullptr || mode->PriceDot != options.PriceDot) {
        QStringList codes;
        for (const TPriceMode &m : PriceModes())
            codes << QString::number(m.PriceDot);
        return QStringLiteral("config.ini: \"Price Dot\" %1 is not a price decimal code (%2)")
            .arg(options.PriceDot)
            .arg(codes.join(QStringLiteral(", ")));
    }
    return {};
}

bool DownloadPLU(TSLXBusComm &link, IProgressSink &progress, TArvelencode &codec, const TPLUTable &table)
{
    TTransferSteps steps(link, progress, codec);
    progress.Show();
    try {
        // Settings the scale has no mode for would set it to a code of nobody's choosing.
        if (const QString fault = PriceSettingsFault(); !fault.isEmpty())
            return steps.Fail(fault);
        // A price the 24-bit field cannot hold would reach the scale as a different price.
        if (const QString unfit = UnfitPriceText(table); !unfit.isEmpty())
            return steps.Fail(unfit);
        return RunDownload(steps, codec, table);
    } catch (...) {
        progress.Close();
        throw;
    }
}
