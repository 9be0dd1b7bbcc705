/*
 * Opens a pseudo-terminal pair: the master comes from posix_openpt, then the slave is granted,
 * unlocked, named and opened, the slave is switched to raw mode and the master to non-blocking.
 * Each failing step throws through Fail with the step's name and the error text. The constructor
 * closes whatever it had opened before rethrowing, and the destructor closes both descriptors.
 */
#include "tools/kv8sim/SimPseudoTerminal.h"

#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

[[noreturn]] void Fail(const char *step, int err)
{
    throw std::runtime_error(std::string("pseudo-terminal: ") + step + ": " + std::strerror(err));
}

QString OpenSlaveName(int master)
{
    if (grantpt(master) != 0)
        Fail("grantpt", errno);
    if (unlockpt(master) != 0)
        Fail("unlockpt", errno);
    char name[128] = {};
    // ptsname_r returns its error number rather than setting errno, so err itself is passed on.
    if (int err = ptsname_r(master, name, sizeof name); err != 0)
        Fail("ptsname", err);
    return QString::fromLocal8Bit(name);
}

void MakeRaw(int fd)
{
    termios tio{};
    if (tcgetattr(fd, &tio) != 0)
        Fail("tcgetattr", errno);
    // Raw both ways: no echo of our replies back to us, no byte translated or eaten
    // (0x11 and 0x13 are frame bytes here, not flow control).
    cfmakeraw(&tio);
    // CLOCAL ignores the modem control lines; CREAD enables the receiver.
    tio.c_cflag |= CREAD | CLOCAL;
    if (tcsetattr(fd, TCSANOW, &tio) != 0)
        Fail("tcsetattr", errno);
}

void MakeNonBlocking(int fd)
{
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0)
        Fail("fcntl", errno);
}

} // namespace

SimPseudoTerminal::SimPseudoTerminal()
{
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0)
        Fail("posix_openpt", errno);
    try {
        slavePath = OpenSlaveName(master);
        slave = ::open(QFile::encodeName(slavePath).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (slave < 0)
            Fail("open", errno);
        MakeRaw(slave);
        MakeNonBlocking(master);
    } catch (...) {
        // slave is still -1 when the failure came before its open succeeded, so only a real
        // descriptor is closed.
        if (slave >= 0)
            ::close(slave);
        ::close(master);
        throw;
    }
}

SimPseudoTerminal::~SimPseudoTerminal()
{
    ::close(slave);
    ::close(master);
}
