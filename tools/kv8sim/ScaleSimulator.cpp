/*
 * Wraps a simulated scale behind a private Impl. The Impl's mutex guards the memory, responder,
 * frame log, options and device path, which callers and the wire's thread share. Start loads the
 * memory file, lays the run's sale options over it, zeroes the byte counters, then builds a
 * SimWire whose handler calls Impl::Answer for each frame. Answer logs the frame and returns the
 * reply, the byte-by-byte flag and the delay. Stop resets the wire, then saves the memory. A
 * second mutex, lifeMutex, serializes Start, Stop and SetPaceBaud around the wire's creation and
 * destruction.
 */
#include "tools/kv8sim/ScaleSimulator.h"

#include "link/ScaleMemoryMap.h"
#include "platform/AtomicFile.h"
#include "platform/FileError.h"
#include "tools/kv8sim/SimResponder.h"
#include "tools/kv8sim/SimWire.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <mutex>
#include <stdexcept>

struct ScaleSimulator::Impl {
    // Guards everything that both the wire's thread and callers touch.
    mutable std::mutex mutex;
    SimOptions options;
    SimMemory memory;
    SimResponder responder{memory};
    std::vector<SimFrame> frames;
    QString devicePath;
    QString memoryFileError;
    SimWire::Counters counters;

    // Start and Stop, one at a time; the wire is created and destroyed only under it.
    std::mutex lifeMutex;
    std::unique_ptr<SimWire> wire;

    SimWire::Answer Answer(const QByteArray &frame, bool checksumOk);
    void LoadMemoryFile();
    void HoldSale();
    void SaveMemoryFile();
};

// Called through the handler Start gives the wire, once per complete frame. Handling and logging
// happen under one lock, so a caller's Poke, SetFaults or ClearFrames lands wholly before or after
// a frame. ByteByByte is read from the responder's faults at each frame, so a SetFaults during a
// run affects the next reply.
SimWire::Answer ScaleSimulator::Impl::Answer(const QByteArray &frame, bool checksumOk)
{
    std::lock_guard lock(mutex);
    SimResponder::Outcome outcome = responder.Handle(frame, checksumOk);
    // Every frame is logged, bad checksums included, tagged with whether the responder answered
    // it.
    frames.push_back({frame, outcome.Answered});
    // A deep copy: the reply may share its bytes with the live frame that callers replace.
    const QByteArray reply(outcome.Reply.constData(), outcome.Reply.size());
    return {reply, responder.Faults().ByteByByte, outcome.DelayMs};
}

// Throws, so Start stops before any wire exists. A missing file passes only when its folder is
// writable. A file that parses replaces the whole memory with FromText's result (start values plus
// the file's lines), so Pokes made before Start are lost.
void ScaleSimulator::Impl::LoadMemoryFile()
{
    std::lock_guard lock(mutex);
    const QString path = options.MemoryFile;
    if (path.isEmpty())
        return;
    if (!QFile::exists(path)) {
        // Refused now rather than losing the whole session's memory at Stop.
        const QFileInfo folder(QFileInfo(path).absolutePath());
        if (!folder.isDir() || !folder.isWritable())
            throw std::runtime_error(
                QStringLiteral("memory file %1: its folder cannot be written").arg(path).toStdString());
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("memory file %1: %2").arg(path, file.errorString()).toStdString());
    QString error;
    std::optional<SimMemory> loaded = SimMemory::FromText(file.readAll(), error);
    if (!loaded)
        throw std::runtime_error(QStringLiteral("memory file %1, %2").arg(path, error).toStdString());
    memory = *loaded;
}

// Run by Start right after LoadMemoryFile. The sale option is cut to the block's length, so a
// longer one writes no further. A shorter one writes only its own bytes and leaves the rest as
// loaded.
void ScaleSimulator::Impl::HoldSale()
{
    using namespace ScaleMemoryMap;
    std::lock_guard lock(mutex);
    // Options given for this run win over what a memory file holds.
    if (!options.SaleBlock.isEmpty())
        memory.PokeBlock(SaleBlock.Ram, SaleBlock.Eeprom, options.SaleBlock.left(SaleBlock.Length));
    if (options.WeighingUnit)
        memory.Poke(WeighingUnit.Ram, WeighingUnit.Eeprom, *options.WeighingUnit);
}

// Errors are stored rather than thrown, since Stop also runs from the destructor. Only EInOutError
// is caught, and a good save clears an earlier message.
void ScaleSimulator::Impl::SaveMemoryFile()
{
    std::lock_guard lock(mutex);
    if (options.MemoryFile.isEmpty())
        return;
    try {
        AtomicFile::Write(options.MemoryFile, memory.ToText());
        memoryFileError.clear();
    } catch (const EInOutError &e) {
        memoryFileError = QStringLiteral("memory file %1: %2").arg(options.MemoryFile, e.Text());
    }
}

// Faults, live frame and identification reach the responder here, so they hold from the first
// frame; the memory keeps its start values until Start.
ScaleSimulator::ScaleSimulator(const SimOptions &options) : d(std::make_unique<Impl>())
{
    d->options = options;
    d->responder.SetFaults(options.Faults);
    d->responder.SetLiveFrame(options.LiveFrame);
    d->responder.SetIdentification(options.Identification);
}

ScaleSimulator::~ScaleSimulator()
{
    Stop();
}

QString ScaleSimulator::Start()
{
    std::lock_guard life(d->lifeMutex);
    // Already running: nothing is reloaded and the counters keep counting.
    if (d->wire)
        return DevicePath();
    d->LoadMemoryFile();
    d->HoldSale();
    // Zeroed before the wire is built with them, so BytesReceived and BytesSent cover this run
    // only.
    d->counters.Received = 0;
    d->counters.Sent = 0;
    std::uint32_t baud = 0;
    {
        std::lock_guard lock(d->mutex);
        baud = d->options.PaceBaud;
    }
    // Captures the raw Impl pointer. The destructor calls Stop, which resets the wire before d,
    // and so Impl, is destroyed.
    auto handler = [impl = d.get()](const QByteArray &frame, bool checksumOk) {
        return impl->Answer(frame, checksumOk);
    };
    d->wire = std::make_unique<SimWire>(handler, d->counters, baud);
    // devicePath is written under mutex because DevicePath may read it from any thread.
    std::lock_guard lock(d->mutex);
    d->devicePath = d->wire->DevicePath();
    return d->devicePath;
}

void ScaleSimulator::Stop()
{
    std::lock_guard life(d->lifeMutex);
    // Not running, including after a Start that threw: nothing is saved, so a memory file that
    // failed to load is never overwritten.
    if (!d->wire)
        return;
    d->wire.reset();
    d->SaveMemoryFile();
}

QString ScaleSimulator::DevicePath() const
{
    std::lock_guard lock(d->mutex);
    return d->devicePath;
}

QString ScaleSimulator::MemoryFileError() const
{
    std::lock_guard lock(d->mutex);
    return d->memoryFileError;
}

std::uint8_t ScaleSimulator::Peek(std::uint8_t ram, std::uint16_t eeprom) const
{
    std::lock_guard lock(d->mutex);
    return d->memory.Peek(ram, eeprom);
}

void ScaleSimulator::Poke(std::uint8_t ram, std::uint16_t eeprom, std::uint8_t value)
{
    std::lock_guard lock(d->mutex);
    d->memory.Poke(ram, eeprom, value);
}

QByteArray ScaleSimulator::PeekBlock(std::uint8_t ram, std::uint16_t eeprom, int length) const
{
    std::lock_guard lock(d->mutex);
    return d->memory.PeekBlock(ram, eeprom, length);
}

void ScaleSimulator::PokeBlock(std::uint8_t ram, std::uint16_t eeprom, const QByteArray &bytes)
{
    std::lock_guard lock(d->mutex);
    d->memory.PokeBlock(ram, eeprom, bytes);
}

std::vector<SimFrame> ScaleSimulator::Frames() const
{
    std::lock_guard lock(d->mutex);
    return d->frames;
}

void ScaleSimulator::ClearFrames()
{
    std::lock_guard lock(d->mutex);
    d->frames.clear();
}

std::uint64_t ScaleSimulator::BytesReceived() const
{
    return d->counters.Received;
}

std::uint64_t ScaleSimulator::BytesSent() const
{
    return d->counters.Sent;
}

void ScaleSimulator::StopAnsweringAfter(int frames)
{
    std::lock_guard lock(d->mutex);
    d->responder.StopAnsweringAfter(frames);
}

void ScaleSimulator::SetFaults(const SimFaults &faults)
{
    std::lock_guard lock(d->mutex);
    d->options.Faults = faults;
    d->responder.SetFaults(faults);
}

void ScaleSimulator::SetLiveFrame(const QByteArray &frame)
{
    std::lock_guard lock(d->mutex);
    d->options.LiveFrame = frame;
    d->responder.SetLiveFrame(frame);
}

void ScaleSimulator::SetIdentification(std::uint8_t id)
{
    std::lock_guard lock(d->mutex);
    d->options.Identification = id;
    d->responder.SetIdentification(id);
}

void ScaleSimulator::SetPaceBaud(std::uint32_t baud)
{
    std::lock_guard life(d->lifeMutex);
    // Takes lifeMutex before mutex, the same order Start uses. A running wire is repaced at once;
    // a stopped simulator keeps the speed for the next Start.
    std::lock_guard lock(d->mutex);
    d->options.PaceBaud = baud;
    if (d->wire)
        d->wire->SetPaceBaud(baud);
}

QByteArray ScaleSimulator::SaveMemoryText() const
{
    std::lock_guard lock(d->mutex);
    return d->memory.ToText();
}

bool ScaleSimulator::LoadMemoryText(const QByteArray &text)
{
    // Parses before locking, so a malformed text returns false with the memory untouched, and the
    // parse error is discarded.
    QString error;
    std::optional<SimMemory> loaded = SimMemory::FromText(text, error);
    if (!loaded)
        return false;
    std::lock_guard lock(d->mutex);
    d->memory = *loaded;
    return true;
}

QByteArray ScaleSimulator::ReadingText(int weightGrams, int unitPrice, int totalPrice)
{
    // Example: ReadingText(-1250, 1240, 1550) gives "-01250 001240 001550"; a weight of 123456
    // clamps to 99999, and a negative price gives 000000.
    auto digits = [](long long value, int width, long long max) {
        return QByteArray::number(std::clamp(value, 0LL, max)).rightJustified(width, '0');
    };
    // Widened so that negating the smallest int cannot overflow.
    const long long weight = weightGrams;
    QByteArray text(1, weight < 0 ? '-' : ' ');
    text += digits(weight < 0 ? -weight : weight, 5, 99999);
    text += ' ' + digits(unitPrice, 6, 999999);
    text += ' ' + digits(totalPrice, 6, 999999);
    return text;
}

QByteArray ScaleSimulator::SaleBlockBytes(std::uint64_t totalPrice, std::uint32_t unitPrice,
                                          std::uint16_t grams)
{
    QByteArray bytes;
    // Shifts from 32 down to 0 keep the total's low 5 bytes and drop anything above 40 bits; e.g.
    // grams 1000 ends the block with 03 E8.
    for (int shift = 32; shift >= 0; shift -= 8)
        bytes += static_cast<char>((totalPrice >> shift) & 0xFF);
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((unitPrice >> shift) & 0xFF);
    bytes += static_cast<char>(grams >> 8);
    bytes += static_cast<char>(grams & 0xFF);
    return bytes;
}

QByteArray ScaleSimulator::StateText(char state)
{
    // LiveFrameLength less its STX and ETX, with every byte the state letter.
    return QByteArray(ScaleMemoryMap::LiveFrameLength - 2, state);
}
