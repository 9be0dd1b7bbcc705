/*
 * Implements the serial port component. OpenComm resolves the device path, opens it, sizes both
 * queues, flushes them, applies time-outs and line settings, creates an eventfd close signal and
 * starts the receive and transmit threads; when a step throws, the steps before it are undone.
 * CloseComm reverses this: it signals the eventfd, purges and joins each thread, then closes the
 * eventfd and the device. The threads report through notices posted to this object, and
 * customEvent turns them into the On… callbacks on the owning thread. inputEpoch, shared with the
 * receive thread, lets DiscardInput void data that has already been posted.
 */
#include "link/Comm.h"

#include "link/CommDevices.h"
#include "link/CommNotice.h"
#include "link/ReadThread.h"
#include "link/WriteThread.h"
#include "platform/SerialPorts.h"

#include <QCoreApplication>
#include <chrono>
#include <cstring>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace {

// Requested at open as both the input and the output queue size, in bytes.
constexpr std::size_t QueueSize = 4096;
constexpr auto SettingsPause = std::chrono::milliseconds(5);

} // namespace

TComm::TComm(QObject *owner) : QObject(owner) {}

TComm::~TComm()
{
    // Joins both threads before the members they were given (device, closeSignal, inputEpoch) are
    // destroyed.
    CloseComm();
}

void TComm::OpenComm()
{
    if (device.IsOpen())
        return;
    const QString path = CommDevices::ResolveDevicePath(commName);
    switch (device.Open(path)) {
    case TSerialOpenResult::Opened:
        break;
    // When the path is empty, the message names commName with "no such port" instead of an
    // operating-system reason.
    case TSerialOpenResult::Failed:
        // The fixed text, then which device and why, so the operator knows what to fix.
        throw ECommsError(QStringLiteral("Error opening serial port\n%1: %2")
                              .arg(path.isEmpty() ? commName : path,
                                   path.isEmpty() ? QStringLiteral("no such port")
                                                  : OpenFailureReason(path, device.OpenError()))
                              .toStdString());
    case TSerialOpenResult::NotCharDevice:
        throw ECommsError("File handle is not a comm handle ");
    }
    // Each failure after the open closes the device before throwing, so a failed OpenComm leaves
    // nothing held.
    if (!device.SetupQueues(QueueSize, QueueSize)) {
        device.Close();
        throw ECommsError("Cannot setup comm buffer");
    }
    device.Purge(true, true);
    ApplyTimeouts();
    ApplyLineSettings();
    // Both threads share one non-blocking eventfd; a single write to it asks both to stop.
    closeSignal = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (closeSignal < 0) {
        device.Close();
        throw ECommsError("Unable to create event");
    }
    StartThreads();
}

void TComm::StartThreads()
{
    try {
        // The read thread gets inputEpoch so that each chunk it posts carries the epoch it was
        // read in.
        readThread = std::make_unique<TReadThread>(device, closeSignal, this, inputEpoch);
        readThread->Start();
    } catch (const std::exception &) {
        readThread.reset();
        ReleaseCloseSignal();
        device.Close();
        throw ECommsError("Unable to create read thread");
    }
    try {
        writeThread = std::make_unique<TWriteThread>(device, closeSignal, this);
        writeThread->Start();
    } catch (const std::exception &) {
        // The read thread is already running here, so it is signalled and joined before the
        // eventfd and device it uses are released.
        writeThread.reset();
        ::eventfd_write(closeSignal, 1);
        StopReadThread();
        ReleaseCloseSignal();
        device.Close();
        throw ECommsError("Unable to create write thread");
    }
}

void TComm::CloseComm()
{
    if (!device.IsOpen())
        return;
    ::eventfd_write(closeSignal, 1);
    StopReadThread();
    StopWriteThread();
    ReleaseCloseSignal();
    device.Close();
    // Drops notices posted before the threads stopped, so no callback from this session fires
    // after close.
    QCoreApplication::removePostedEvents(this, TCommNotice::NoticeType());
}

void TComm::StopReadThread()
{
    device.Purge(true, false);
    if (readThread)
        readThread->Join();
    readThread.reset();
}

void TComm::StopWriteThread()
{
    // Discarding the output also ends a drain in progress.
    device.Purge(false, true);
    if (writeThread)
        writeThread->Join();
    writeThread.reset();
}

void TComm::ReleaseCloseSignal()
{
    if (closeSignal >= 0)
        ::close(closeSignal);
    // -1 marks "no eventfd", so a later call closes nothing twice.
    closeSignal = -1;
}

bool TComm::CanSend() const
{
    // False once the thread has ended by itself, even though IsOpen stays true.
    return writeThread && writeThread->Running();
}

bool TComm::CanReceive() const
{
    return readThread && readThread->Running();
}

void TComm::DiscardInput()
{
    if (!device.IsOpen())
        return;
    // Flush first, then the new epoch: a read that overlaps either is dropped by the thread or
    // here, and a read that starts after both only sees bytes that came after the flush.
    device.Purge(true, false);
    inputEpoch.fetch_add(1);
}

bool TComm::SendData(const std::uint8_t *bytes, std::uint16_t count)
{
    if (!writeThread || count == 0)
        return false;
    // The copy is one byte longer than count, and that byte is zero; ownership passes to the write
    // thread's queue.
    auto block = std::make_unique<std::uint8_t[]>(std::size_t{count} + 1); // zero-filled
    std::memcpy(block.get(), bytes, count);
    return writeThread->Queue(std::move(block), count);
}

void TComm::SetTimeout(std::uint32_t &field, std::uint32_t value)
{
    if (field == value)
        return;
    // While the port is closed the value is only stored; OpenComm applies it later.
    field = value;
    ApplyTimeouts();
}

void TComm::ApplyTimeouts()
{
    if (device.IsOpen())
        device.ApplyTimeouts(timeouts);
}

TSerialLineSettings TComm::LineSettings() const
{
    TSerialLineSettings settings;
    settings.BaudRate = baudRate;
    // TByteSize _5.._8 are 0..3, so _8 (3) gives 5 + 3 = 8 data bits.
    settings.DataBits = 5 + static_cast<int>(byteSize);
    // Parity and stop bits are cast by numeric value, so their enumerator order must match
    // TSerialParity and TSerialStopBits.
    settings.Parity = static_cast<TSerialParity>(parity);
    settings.StopBits = static_cast<TSerialStopBits>(stopBits);
    settings.ParityCheck = parityCheck;
    // outxDsrFlow, dsrSensitivity, txContinueOnXoff, the limits and the replacement and null
    // options are not passed to the device.
    settings.HardwareFlow = outxCtsFlow || rtsControl == TRtsControl::RtsHandshake;
    settings.OutXonXoff = outxXonXoffFlow;
    settings.InXonXoff = inxXonXoffFlow;
    settings.XonChar = static_cast<std::uint8_t>(xonChar);
    settings.XoffChar = static_cast<std::uint8_t>(xoffChar);
    return settings;
}

void TComm::ApplyLineSettings()
{
    if (!device.IsOpen())
        return;
    // Failures are ignored: the port keeps what it had. A pseudo-terminal has no modem lines.
    device.ApplyLineSettings(LineSettings());
    // DTR is driven high in every mode but DtrDisable, DtrHandshake included.
    device.SetDtr(dtrControl != TDtrControl::DtrDisable);
    // Under RtsHandshake, RTS is left to hardware flow control; otherwise it is high except for
    // RtsDisable.
    if (rtsControl != TRtsControl::RtsHandshake)
        device.SetRts(rtsControl != TRtsControl::RtsDisable);
    std::this_thread::sleep_for(SettingsPause);
}

void TComm::customEvent(QEvent *event)
{
    if (event->type() != TCommNotice::NoticeType()) {
        QObject::customEvent(event);
        return;
    }
    const auto *notice = static_cast<const TCommNotice *>(event);
    switch (notice->Code) {
    case NoticeReceiveData:
        // SecondWord holds the epoch the chunk was read in; a DiscardInput since then has raised
        // inputEpoch.
        if (notice->SecondWord != inputEpoch.load())
            break; // read before the last DiscardInput
        if (OnReceiveData)
            OnReceiveData(this, notice->Block.get(), static_cast<std::uint16_t>(notice->FirstWord));
        break;
    case NoticeReceiveError:
        if (OnReceiveError)
            OnReceiveError(this, notice->SecondWord);
        break;
    case NoticeRequestHangup:
        if (OnRequestHangup)
            OnRequestHangup(this);
        break;
    case NoticeModemState:
        if (OnModemStateChange)
            OnModemStateChange(this, notice->SecondWord);
        break;
    case NoticeSendDataEmpty:
        if (OnSendDataEmpty)
            OnSendDataEmpty(this);
        break;
    default:
        break;
    }
}
