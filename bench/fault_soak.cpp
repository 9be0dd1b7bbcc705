// 50 downloads and 50 uploads against the simulator paced at 9600 bps, with about 30 % of the
// exchanges hit by a fault (stray bytes, rejections, dropped, late and misaddressed replies,
// spoilt checksums). Each transfer either fails or ends with exactly the data meant; a transfer
// that reports success with a difference is counted as wrong, and wrong must be 0.
// Prints "wrong: N", "ok: N", "failed: N", and last "ratio: X": the measured time over the
// time the transfers' bytes need on the wire.

#include "link/Arvelencode.h"
#include "link/ProgressSink.h"
#include "link/SLXBusComm.h"
#include "link/ScaleMemoryMap.h"
#include "plu/DownloadPLU.h"
#include "plu/PLUImage.h"
#include "plu/PLUTable.h"
#include "plu/PriceOptions.h"
#include "plu/UploadPLU.h"
#include "tools/kv8sim/ScaleSimulator.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <random>

namespace {

namespace Map = ScaleMemoryMap;

// Ten bit times per byte on the wire: at 9600 baud that is 960 bytes per second.
constexpr std::uint32_t Baud = 9600;
constexpr int BitsPerByte = 10;
constexpr int Transfers = 50;

// ShowErrorAndWait closes at once, so a failed step ends the transfer without waiting for an
// operator.
class TSilentProgress : public IProgressSink {
public:
    void Show() override { state = TProgressState::Running; }
    void Close() override { state = TProgressState::Closed; }
    void SetStatus(const QString &, bool error) override
    {
        // A status arriving after Close leaves the state Closed.
        if (state != TProgressState::Closed)
            state = error ? TProgressState::ErrorShown : TProgressState::Running;
    }
    void SetTotalPackages(int) override {}
    void SetCurrentPackage(int) override {}
    TProgressState ProgressState() const override { return state; }
    void ShowErrorAndWait(const QString &) override { state = TProgressState::Closed; }

private:
    TProgressState state = TProgressState::Closed;
};

struct TTally {
    int ok = 0;
    int wrong = 0;
    int failed = 0;
};

/// Every fault at a rate drawn around its share, so that together they hit about 30 %.
SimFaults RandomFaults(std::mt19937 &random)
{
    // Each rate is drawn uniformly between low and high, both included, from the shared generator.
    auto every = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    SimFaults faults;
    faults.NoiseEvery = every(13, 19);
    faults.RejectEvery = every(14, 20);
    faults.DropEvery = every(16, 24);
    faults.LateEvery = every(16, 24);
    faults.LateMs = 300;
    faults.MisaddressEvery = every(12, 18);
    faults.CorruptEvery = every(16, 24);
    return faults;
}

// Unit code, then the price high byte first: Image(7, 0x123456) gives 07 12 34 56. Only the low 24
// bits of the price are kept.
QByteArray Image(int unitCode, int price)
{
    QByteArray bytes(4, '\0');
    bytes[0] = static_cast<char>(unitCode);
    bytes[1] = static_cast<char>(price >> 16);
    bytes[2] = static_cast<char>(price >> 8);
    bytes[3] = static_cast<char>(price);
    return bytes;
}

bool DownloadHeld(ScaleSimulator &sim, TArvelencode &codec, const TPLUTable &table)
{
    std::uint8_t unit = Map::UnitCodeKg;
    for (int n = 1; n <= Map::PLUCount; ++n) {
        std::uint8_t image[Map::PLUImageLength] = {};
        // The expected bytes come from the same row builder, using the same codec and table that
        // the download used.
        PLUImage::BuildRow(codec, table, n, image, unit);
        const Map::Location where = Map::PLU(n);
        if (sim.PeekBlock(where.Ram, where.Eeprom, where.Length) !=
            QByteArray(reinterpret_cast<char *>(image), 4))
            return false;
    }
    // The low four bits of the stored price decimal byte must also equal the configured PriceDot.
    return (sim.Peek(Map::PriceDecimalRam, Map::PriceDecimalEeprom) & 0x0F) == Prices().Options.PriceDot;
}

void RunDownload(ScaleSimulator &sim, TSLXBusComm &link, TArvelencode &codec, std::mt19937 &random,
                 TTally &tally)
{
    TPLUTable table;
    // Values are hundredths, so prices run from 0.00 to 99999.99 with two decimals.
    std::uniform_int_distribution<int> price(0, 9999999);
    for (int n = 1; n <= Map::PLUCount; ++n) {
        table.SetCell(TPLUTable::PriceCol, n, QString::number(price(random) / 100.0, 'f', 2));
        table.SetUnitIndex(n, static_cast<int>(random() % 2));
        // Every PLU is first filled with 07 12 34 56, so one the download failed to write shows up
        // as a difference.
        sim.PokeBlock(Map::PLU(n).Ram, Map::PLU(n).Eeprom, Image(7, 0x123456));
    }
    sim.SetFaults(RandomFaults(random));
    TSilentProgress progress;
    const bool done = DownloadPLU(link, progress, codec, table);
    // Faults are cleared before the check and before the next transfer's setup.
    sim.SetFaults({});
    if (!done)
        ++tally.failed;
    else if (DownloadHeld(sim, codec, table))
        ++tally.ok;
    else
        ++tally.wrong;
}

void RunUpload(ScaleSimulator &sim, TSLXBusComm &link, TArvelencode &codec, std::mt19937 &random,
               TTally &tally)
{
    std::uniform_int_distribution<int> price(0, 0xFFFFFF);
    for (int n = 1; n <= Map::PLUCount; ++n)
        sim.PokeBlock(Map::PLU(n).Ram, Map::PLU(n).Eeprom, Image(random() % 2 ? 7 : 0, price(random)));
    sim.SetFaults(RandomFaults(random));
    TPLUTable table;
    TSilentProgress progress;
    const bool done = UploadPLU(link, progress, codec, table);
    sim.SetFaults({});
    if (!done) {
        ++tally.failed;
        return;
    }
    TPLUTable expected;
    for (int n = 1; n <= Map::PLUCount; ++n) {
        const Map::Location where = Map::PLU(n);
        const QByteArray bytes = sim.PeekBlock(where.Ram, where.Eeprom, where.Length);
        // The expected table is built from the simulator's bytes with PLUImage::Apply; the
        // uploaded table must match it in price and unit for every PLU.
        PLUImage::Apply(
            expected, n,
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t *>(bytes.constData()), 4));
        if (expected.Cell(TPLUTable::PriceCol, n) != table.Cell(TPLUTable::PriceCol, n) ||
            expected.UnitIndex(n) != table.UnitIndex(n)) {
            ++tally.wrong;
            return;
        }
    }
    ++tally.ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The C locale keeps '.' as the decimal separator in the price strings.
    QLocale::setDefault(QLocale::c());
    QTemporaryDir dir;
    Prices().Init(dir.path() + QStringLiteral("/"));
    SimOptions options;
    options.PaceBaud = Baud;
    ScaleSimulator sim(options);
    TSLXBusComm link;
    TArvelencode codec;
    link.SetCommName(sim.Start());
    link.SetBaudRate(Baud);
    link.RetryInterval = 200;
    link.LogDir = dir.path() + QStringLiteral("/");
    link.SetPortOpen(true);

    // A fixed seed draws the same prices, units and fault rates on every run.
    std::mt19937 random(20261212);
    TTally downloads;
    TTally uploads;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < Transfers; ++i) {
        RunDownload(sim, link, codec, random, downloads);
        RunUpload(sim, link, codec, random, uploads);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    link.SetPortOpen(false);
    // Bytes in both directions, times ten bits, over the baud rate: 96000 bytes give 100 s.
    const double wire = static_cast<double>(sim.BytesReceived() + sim.BytesSent()) * BitsPerByte / Baud;

    std::printf("downloads: ok %d, failed %d, wrong %d\n", downloads.ok, downloads.failed, downloads.wrong);
    std::printf("uploads: ok %d, failed %d, wrong %d\n", uploads.ok, uploads.failed, uploads.wrong);
    std::printf("%.1f s measured, %.1f s on the wire\n", seconds, wire);
    std::printf("failed: %d\n", downloads.failed + uploads.failed);
    std::printf("ok: %d\n", downloads.ok + uploads.ok);
    std::printf("wrong: %d\n", downloads.wrong + uploads.wrong);
    // A ratio above 1 is time beyond what the bytes themselves need on the wire.
    std::printf("ratio: %.3f\n", seconds / wire);
    // The exit code is 1 when any transfer reported success with wrong data.
    return downloads.wrong + uploads.wrong == 0 ? 0 : 1;
}
