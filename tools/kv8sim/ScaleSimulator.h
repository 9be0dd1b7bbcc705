#pragma once
// A KV8 scale played over a pseudo-terminal, for tests, benchmarks, the demo and the kv8sim
// program. It runs on its own thread: opens a pseudo-terminal, answers frames as the scale does,
// and keeps every written byte in a memory addressed by (RAM, EEPROM) so reads return it.
// Every public member is safe to call from any thread.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

/// Faults on purpose. Every count k starts at the first frame or reply after SetFaults (or
/// Start); 0 turns that fault off.
struct SimFaults {
    int RejectEvery = 0;         ///< answer every k-th frame with 0xAA instead of acting on it
    int DropEvery = 0;           ///< leave every k-th reply unsent (the frame is still acted on)
    int CorruptEvery = 0;        ///< spoil the checksum of every k-th data reply that carries one
    bool ByteByByte = false;     ///< write replies one byte per write, with a short gap
    bool ShortLiveFrame = false; ///< answer the poll with a frame of fewer than 20 bytes
    int NoiseEvery = 0;          ///< put a stray byte (0xFF) in front of every k-th reply
    int LateEvery = 0;           ///< send every k-th reply LateMs late (later replies queue behind it)
    int LateMs = 300;
    int StrayBefore = 0; ///< put StrayByte in front of the k-th reply only
    std::uint8_t StrayByte = 0xFF;
    int MisaddressEvery = 0; ///< answer every k-th read with the next location's data reply
    int IgnoreWritesAt = -1; ///< acknowledge writes to this EEPROM address but keep nothing
};

struct SimOptions {
    std::uint8_t Identification = 0x00;       ///< 0xAA gives the OLD memory map
    QString MemoryFile;                       ///< loaded at Start when it exists, saved at Stop
    QByteArray LiveFrame;                     ///< the poll's answer, as SetLiveFrame takes it
    QByteArray SaleBlock;                     ///< when not empty, the sale block held from Start on
    std::optional<std::uint8_t> WeighingUnit; ///< when set, the weighing unit byte from Start on
    SimFaults Faults;
    std::uint32_t PaceBaud = 9600; ///< real byte time at this speed; 0 answers at once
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
    /// opens. Loads the memory file when one is named and exists (replacing the memory).
    /// Throws std::runtime_error when no pseudo-terminal can be had, or the memory file cannot
    /// be read or is malformed (so that Stop never overwrites a file it could not load), or it
    /// does not exist yet and its folder cannot be written (so the save at Stop would fail).
    /// Calling it while running returns the current path.
    QString Start();
    /// Stops answering, saves the memory file if one was named, closes the pseudo-terminal.
    /// Does nothing when not running. A failed save is reported by MemoryFileError.
    void Stop();
    QString DevicePath() const;
    /// Why the last save of the memory file failed; empty after a good one.
    QString MemoryFileError() const;

    std::uint8_t Peek(std::uint8_t ram, std::uint16_t eeprom) const;
    void Poke(std::uint8_t ram, std::uint16_t eeprom, std::uint8_t value);
    /// Bytes of consecutive EEPROM addresses at one RAM address.
    QByteArray PeekBlock(std::uint8_t ram, std::uint16_t eeprom, int length) const;
    void PokeBlock(std::uint8_t ram, std::uint16_t eeprom, const QByteArray &bytes);

    /// Every complete frame received so far, in order, bad checksums included.
    std::vector<SimFrame> Frames() const;
    void ClearFrames();
    /// Total bytes received and sent since Start (for wire-time figures).
    std::uint64_t BytesReceived() const;
    std::uint64_t BytesSent() const;

    /// After this many more frames, answer and act on nothing, as a scale gone silent; later
    /// frames are still recorded, as not answered. Negative: never stop.
    void StopAnsweringAfter(int frames);
    void SetFaults(const SimFaults &faults);
    /// Takes either a whole frame beginning with STX and ending with ETX, sent as it is, or the
    /// 20 characters between them. Empty gives the default reading (1.250 kg, 12.40, 15.50).
    void SetLiveFrame(const QByteArray &frame);
    void SetIdentification(std::uint8_t id);
    /// Byte time of this speed (10 bits a byte) for later frames and replies; 0 stops pacing.
    void SetPaceBaud(std::uint32_t baud);

    /// The 20 characters of a reading: sign, 5 weight digits in grams, a blank, 6 unit price
    /// digits, a blank, 6 total price digits (prices in hundredths). Values are clamped to fit.
    static QByteArray ReadingText(int weightGrams, int unitPrice, int totalPrice);
    /// The 11 bytes of a sale block: total price (5 bytes), unit price (4), weight in grams (2),
    /// each big-endian; prices count the smallest price step. Values are cut to their widths.
    static QByteArray SaleBlockBytes(std::uint64_t totalPrice, std::uint32_t unitPrice, std::uint16_t grams);
    /// The 20 characters of a state frame: 'I' unstable, 'N' plate lifted, 'S' overflow.
    static QByteArray StateText(char state);

    /// Text form of the memory: one "RR EEEE BB" hexadecimal line per byte held.
    QByteArray SaveMemoryText() const;
    /// Replaces the memory from that text ('#' starts a comment; bytes it does not name take
    /// their start values); false on a malformed line (memory unchanged).
    bool LoadMemoryText(const QByteArray &text);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
