#pragma once
// A KV8 scale played over a pseudo-terminal, for tests, benchmarks, the demo and the kv8sim
// program. It runs on its own thread: opens a pseudo-terminal, answers frames as the scale does,
// and keeps every written byte in a memory addressed by (RAM, EEPROM) so reads return it.
// Every public member is safe to call from any thread.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

struct SimFaults {
    int RejectEvery = 0;   ///< answer every k-th frame with 0xAA instead of acting on it
    int DropEvery = 0;     ///< leave every k-th reply unsent
    int CorruptEvery = 0;  ///< spoil the checksum of every k-th data reply
    bool ByteByByte = false;     ///< write replies one byte per write, with a short gap
    bool ShortLiveFrame = false; ///< answer the poll with a frame of fewer than 20 bytes
    int NoiseEvery = 0;          ///< put a stray byte in front of every k-th reply
};

struct SimOptions {
    std::uint8_t Identification = 0x00; ///< 0xAA gives the OLD memory map
    QString MemoryFile;                 ///< loaded at start when it exists, saved at Stop
    QByteArray LiveFrame;               ///< the poll's answer; empty gives a default reading
    SimFaults Faults;
    std::uint32_t PaceBaud = 9600;      ///< real byte time at this speed; 0 answers at once
};

/// One frame as the simulator received it, and whether it answered.
struct SimFrame {
    QByteArray Bytes;
    bool Answered = false;
};

class ScaleSimulator {
public:
    explicit ScaleSimulator(const SimOptions &options = {});
    ~ScaleSimulator(); ///< stops the thread (and saves the memory file, as Stop does)

    /// Opens the pseudo-terminal and starts answering. Returns the device path the program
    /// opens. Throws std::runtime_error when no pseudo-terminal can be had.
    QString Start();
    /// Stops answering, saves the memory file if one was named, closes the pseudo-terminal.
    void Stop();
    QString DevicePath() const;

    std::uint8_t Peek(std::uint8_t ram, std::uint16_t eeprom) const;
    void Poke(std::uint8_t ram, std::uint16_t eeprom, std::uint8_t value);
    /// Bytes of consecutive EEPROM addresses at one RAM address.
    QByteArray PeekBlock(std::uint8_t ram, std::uint16_t eeprom, int length) const;
    void PokeBlock(std::uint8_t ram, std::uint16_t eeprom, const QByteArray &bytes);

    /// Every complete frame received so far, in order.
    std::vector<SimFrame> Frames() const;
    void ClearFrames();
    /// Total bytes received and sent since Start (for wire-time figures).
    std::uint64_t BytesReceived() const;
    std::uint64_t BytesSent() const;

    /// After this many more frames have been answered, answer nothing (negative: never stop).
    void StopAnsweringAfter(int frames);
    void SetFaults(const SimFaults &faults);
    void SetLiveFrame(const QByteArray &frame);
    void SetIdentification(std::uint8_t id);

    /// Text form of the memory: one "RR EEEE BB" hexadecimal line per byte held.
    QByteArray SaveMemoryText() const;
    /// Replaces the memory from that text; false on a malformed line (memory unchanged).
    bool LoadMemoryText(const QByteArray &text);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
