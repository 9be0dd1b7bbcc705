#pragma once
// The simulator's end of the line: a pseudo-terminal whose slave device the program under test
// opens as its serial port. The slave is put in raw mode, and one slave descriptor stays open
// here, so the master never sees a hangup while no client is attached and a client may close
// and reopen the device as often as it likes.

#include <QString>

class SimPseudoTerminal {
public:
    /// Opens the pair. Throws std::runtime_error naming the failing step.
    SimPseudoTerminal();
    ~SimPseudoTerminal();
    SimPseudoTerminal(const SimPseudoTerminal &) = delete;
    SimPseudoTerminal &operator=(const SimPseudoTerminal &) = delete;

    /// Non-blocking master descriptor: reads what the client sends, writes what it receives.
    int MasterFd() const { return master; }
    /// Path of the slave device, e.g. "/dev/pts/3".
    QString SlavePath() const { return slavePath; }

private:
    int master = -1;
    int slave = -1;
    QString slavePath;
};
