#pragma once
// Notices from the serial port's threads to the user-interface thread. They travel as Qt events
// posted to the port component, so they arrive in the order they were posted and their handlers
// run on the thread that owns the component.

#include <QEvent>
#include <cstdint>
#include <memory>

class QObject;

enum TCommNoticeCode : std::uint32_t {
    NoticeReceiveData = 1025,  ///< first word: byte count; second: input epoch; block: the bytes and a 0 byte
    NoticeReceiveError = 1026, ///< second word: line error flags
    NoticeRequestHangup = 1027,
    NoticeModemState = 1028, ///< second word: 8 carrier detect, 4 ring, or both
    NoticeSendDataEmpty = 1029,
};

/// Line error flags as the platform reports them.
enum TCommLineError : std::uint32_t {
    LineErrorReceiveOverflow = 0x01,
    LineErrorOverrun = 0x02,
    LineErrorParity = 0x04,
    LineErrorFrame = 0x08,
    LineErrorBreak = 0x10,
};

class TCommNotice : public QEvent {
public:
    /// The one event type every notice uses.
    static QEvent::Type NoticeType();

    TCommNotice(std::uint32_t code, std::uint32_t firstWord, std::uint32_t secondWord,
                std::unique_ptr<std::uint8_t[]> block);

    const std::uint32_t Code;
    const std::uint32_t FirstWord;
    const std::uint32_t SecondWord;
    /// Owned by the notice: released when the event is, after its handler returned.
    const std::unique_ptr<std::uint8_t[]> Block;
};

/// Posts a notice to the receiver's thread; safe from any thread.
void PostCommNotice(QObject *receiver, std::uint32_t code, std::uint32_t secondWord = 0);
/// Posts a data notice carrying a zero-filled copy of count bytes followed by a 0 byte, read
/// under the given input epoch (its second word).
void PostCommData(QObject *receiver, const std::uint8_t *bytes, std::uint32_t count, std::uint32_t epoch = 0);
