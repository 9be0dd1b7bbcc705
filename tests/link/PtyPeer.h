#pragma once
// The far end of a pseudo-terminal, played by a test: the program under test opens the slave
// side by its path; the peer reads what arrives on the master side and writes scripted replies.
// Byte-exact, so it also sets up faults no real scale makes.

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

struct TPeerReply {
    QByteArray Bytes;        ///< empty: stay silent
    bool ByteByByte = false; ///< one write per byte with a short gap, so they arrive apart
};

class TPtyPeer {
public:
    /// Called on the peer's thread for each complete request, numbered from 0.
    using TResponder = std::function<TPeerReply(const QByteArray &request, int index)>;

    TPtyPeer();  ///< opens the master; throws std::runtime_error when none can be had
    ~TPtyPeer(); ///< stops answering, closes the master

    QString DevicePath() const { return slavePath; }
    /// Starts answering on a thread of its own. Requests are cut as the link frames them.
    void Respond(TResponder responder);
    /// Answers request i with replies[i] and stays silent after the last one.
    void RespondWith(std::vector<TPeerReply> replies);
    /// Every request received so far.
    std::vector<QByteArray> Requests() const;

    /// Without a responder: reads until count bytes arrived or the time-out passed.
    QByteArray Read(int count, int timeoutMs = 5000);
    void Write(const QByteArray &bytes);
    /// Stops answering and closes the master: the program under test sees a hangup.
    void CloseMaster();
    int MasterHandle() const { return master; }

private:
    void Run(const TResponder &responder);
    void TakeRequests(QByteArray &pending, const TResponder &responder);
    void Send(const TPeerReply &reply);

    int master = -1;
    int stopSignal = -1;
    QString slavePath;
    std::thread thread;
    mutable std::mutex lock;
    std::vector<QByteArray> requests;
};

/// A data reply to a read request: lead byte, the request's header, data, and the checksum
/// (left out for withChecksum false, spoiled for corrupt).
QByteArray DataReply(const QByteArray &request, const QByteArray &data, bool withChecksum = true,
                     bool corrupt = false);
/// Hexadecimal bytes ("11 00 ef") as a byte array.
QByteArray Bytes(const char *hex);
