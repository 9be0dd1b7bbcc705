/*
 * Implements TSerialDevice on Linux termios. Open takes the device with open(2), rejects anything
 * that is not a character device, then takes a non-blocking flock and sets TIOCEXCL; Close undoes
 * both before closing. ApplyLineSettings rebuilds the termios from the current one in raw mode and
 * maps the rate through the Speeds table. Read, Write, Purge, Drain and ReadLineCounters pass
 * straight to the system calls on fd with no check of it, so they assume the device is open.
 */
#include "platform/SerialDevice.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <iterator>
#include <linux/serial.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A rate in bits per second and its termios speed constant.
struct TSpeed {
    std::uint32_t Rate;
    speed_t Code;
};

// Only these exact rates are accepted. For example, 9600 maps to B9600, while 14400 has no entry
// and makes ApplyLineSettings keep the current speed and return false.
constexpr TSpeed Speeds[] = {
    {50, B50},           {75, B75},         {110, B110},         {134, B134},         {150, B150},
    {200, B200},         {300, B300},       {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},       {4800, B4800},     {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},     {115200, B115200}, {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600}, {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000},
};

// Linear search for an exact rate; code is written only on a match.
bool SpeedCode(std::uint32_t rate, speed_t &code)
{
    const auto found = std::find_if(std::begin(Speeds), std::end(Speeds),
                                    [rate](const TSpeed &speed) { return speed.Rate == rate; });
    if (found == std::end(Speeds))
        return false;
    code = found->Code;
    return true;
}

// Any value other than 5, 6 or 7 gives eight data bits, so an out-of-range DataBits such as 0 or 9
// falls back to CS8.
tcflag_t DataBitsFlag(int bits)
{
    switch (bits) {
    case 5:
        return CS5;
    case 6:
        return CS6;
    case 7:
        return CS7;
    default:
        return CS8;
    }
}

// All three parity bits are cleared first so an earlier setting cannot leak in. CMSPAR fixes the
// parity bit: with PARODD it is always 1 (mark), without it always 0 (space).
void SetParity(termios &tio, TSerialParity parity)
{
    tio.c_cflag &= ~static_cast<tcflag_t>(PARENB | PARODD | CMSPAR);
    switch (parity) {
    case TSerialParity::None:
        break;
    case TSerialParity::Odd:
        tio.c_cflag |= PARENB | PARODD;
        break;
    case TSerialParity::Even:
        tio.c_cflag |= PARENB;
        break;
    case TSerialParity::Mark:
        tio.c_cflag |= PARENB | CMSPAR | PARODD;
        break;
    case TSerialParity::Space:
        tio.c_cflag |= PARENB | CMSPAR;
        break;
    }
}

void SetFlag(tcflag_t &flags, tcflag_t bit, bool on)
{
    if (on)
        flags |= bit;
    else
        flags &= ~bit;
}

} // namespace

TSerialDevice::~TSerialDevice()
{
    Close();
}

TSerialOpenResult TSerialDevice::Open(const QString &path)
{
    // Closing first releases any previous device even when the new open fails. openError starts as
    // ENOENT, so an empty path reads as not present.
    Close();
    openError = ENOENT;
    if (path.isEmpty())
        return TSerialOpenResult::Failed;
    const QByteArray name = QFile::encodeName(path);
    int handle = ::open(name.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0) {
        openError = errno;
        return TSerialOpenResult::Failed;
    }
    struct stat st {};
    // A regular file or directory opens fine with these flags, so the type test rejects it;
    // openError is left as ENOENT in that case.
    if (::fstat(handle, &st) != 0 || !S_ISCHR(st.st_mode)) {
        ::close(handle);
        return TSerialOpenResult::NotCharDevice;
    }
    // TIOCEXCL does not stop root, so the lock is what makes a second open fail.
    if (::flock(handle, LOCK_EX | LOCK_NB) != 0) {
        openError = errno;
        ::close(handle);
        return TSerialOpenResult::Failed;
    }
    ::ioctl(handle, TIOCEXCL);
    fd = handle;
    openError = 0;
    return TSerialOpenResult::Opened;
}

void TSerialDevice::Close()
{
    if (fd < 0)
        return;
    // On a pseudo-terminal the exclusive flag outlives the descriptor.
    ::ioctl(fd, TIOCNXCL);
    ::flock(fd, LOCK_UN);
    ::close(fd);
    // Reset so that a second Close, including the destructor's, does nothing and IsOpen reports
    // false.
    fd = -1;
}

// termios offers no queue sizes, so tcgetattr serves only as a test that fd is an open terminal.
bool TSerialDevice::SetupQueues(std::size_t, std::size_t)
{
    termios tio{};
    return fd >= 0 && ::tcgetattr(fd, &tio) == 0;
}

bool TSerialDevice::ApplyLineSettings(const TSerialLineSettings &settings)
{
    termios tio{};
    if (fd < 0 || ::tcgetattr(fd, &tio) != 0)
        return false;
    ::cfmakeraw(&tio);
    tio.c_cflag |= CREAD | CLOCAL;
    tio.c_cflag = (tio.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | DataBitsFlag(settings.DataBits);
    SetParity(tio, settings.Parity);
    // OneAndHalf also sets CSTOPB, since termios knows only one or two stop bits.
    SetFlag(tio.c_cflag, CSTOPB, settings.StopBits != TSerialStopBits::One);
    SetFlag(tio.c_cflag, CRTSCTS, settings.HardwareFlow);
    SetFlag(tio.c_iflag, INPCK, settings.ParityCheck);
    SetFlag(tio.c_iflag, IXON, settings.OutXonXoff);
    SetFlag(tio.c_iflag, IXOFF, settings.InXonXoff);
    // With IXANY cleared, only the XON character resumes output stopped by XOFF, not any incoming
    // byte.
    tio.c_iflag &= ~static_cast<tcflag_t>(IXANY);
    tio.c_cc[VSTART] = settings.XonChar;
    tio.c_cc[VSTOP] = settings.XoffChar;
    // VMIN 1 with VTIME 0 lets a read return as soon as one byte is there; on this non-blocking
    // descriptor an empty queue gives -1 with EAGAIN instead of a wait.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    // A speed the driver has no code for keeps the port's current speed: the rest (raw mode
    // above all) must still be applied, or the line would echo and wait for line ends.
    speed_t code = B9600;
    const bool speedKnown = SpeedCode(settings.BaudRate, code);
    if (speedKnown) {
        ::cfsetispeed(&tio, code);
        ::cfsetospeed(&tio, code);
    }
    // tcsetattr runs even for an unknown rate. False then means the driver refused, or the rate
    // was missing while the rest took effect.
    return ::tcsetattr(fd, TCSANOW, &tio) == 0 && speedKnown;
}

// The time-outs are accepted and dropped; the result only tells whether the device is open.
bool TSerialDevice::ApplyTimeouts(const TSerialTimeouts &)
{
    return fd >= 0;
}

bool TSerialDevice::SetModemLine(int line, bool raised)
{
    if (fd < 0)
        return false;
    // TIOCMBIS and TIOCMBIC set or clear just the bits in line, leaving the other modem lines as
    // they are.
    return ::ioctl(fd, raised ? TIOCMBIS : TIOCMBIC, &line) == 0;
}

bool TSerialDevice::SetDtr(bool raised)
{
    return SetModemLine(TIOCM_DTR, raised);
}

bool TSerialDevice::SetRts(bool raised)
{
    return SetModemLine(TIOCM_RTS, raised);
}

ssize_t TSerialDevice::Read(std::uint8_t *buffer, std::size_t size) const
{
    return ::read(fd, buffer, size);
}

ssize_t TSerialDevice::Write(const std::uint8_t *bytes, std::size_t count) const
{
    return ::write(fd, bytes, count);
}

// With neither flag set nothing is flushed.
void TSerialDevice::Purge(bool input, bool output) const
{
    if (input && output)
        ::tcflush(fd, TCIOFLUSH);
    else if (input)
        ::tcflush(fd, TCIFLUSH);
    else if (output)
        ::tcflush(fd, TCOFLUSH);
}

void TSerialDevice::Drain() const
{
    // tcdrain is retried only when a signal interrupted it; any other failure ends the wait
    // without a report.
    while (::tcdrain(fd) != 0 && errno == EINTR) {
    }
}

bool TSerialDevice::ReadLineCounters(TSerialLineCounters &counters) const
{
    serial_icounter_struct icount{};
    // A device that keeps no counters, such as a pseudo-terminal, fails this ioctl, and counters
    // is then left untouched.
    if (::ioctl(fd, TIOCGICOUNT, &icount) != 0)
        return false;
    // The kernel's int counters are taken as cumulative unsigned values, to be compared with an
    // earlier reading.
    counters.Frame = static_cast<std::uint32_t>(icount.frame);
    counters.Parity = static_cast<std::uint32_t>(icount.parity);
    counters.Overrun = static_cast<std::uint32_t>(icount.overrun);
    counters.BufferOverrun = static_cast<std::uint32_t>(icount.buf_overrun);
    counters.Break = static_cast<std::uint32_t>(icount.brk);
    counters.CarrierDetect = static_cast<std::uint32_t>(icount.dcd);
    counters.Ring = static_cast<std::uint32_t>(icount.rng);
    return true;
}
