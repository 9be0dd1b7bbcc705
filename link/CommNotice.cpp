/*
 * Builds and posts the queued events through which the serial threads reach the component. Every
 * notice shares one registered event type and carries a code, two words and an optional byte block
 * it owns. PostCommData copies the bytes, so the caller's buffer can be reused at once.
 */
#include "link/CommNotice.h"

#include <QCoreApplication>
#include <cstring>

QEvent::Type TCommNotice::NoticeType()
{
    // Registered once on the first call and reused for every notice afterwards.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

TCommNotice::TCommNotice(std::uint32_t code, std::uint32_t firstWord, std::uint32_t secondWord,
                         std::unique_ptr<std::uint8_t[]> block)
    : QEvent(NoticeType()), Code(code), FirstWord(firstWord), SecondWord(secondWord), Block(std::move(block))
{
}

void PostCommNotice(QObject *receiver, std::uint32_t code, std::uint32_t secondWord)
{
    // postEvent takes ownership of the event and deletes it after delivery, which also frees its
    // block.
    QCoreApplication::postEvent(receiver, new TCommNotice(code, 0, secondWord, nullptr));
}

void PostCommData(QObject *receiver, const std::uint8_t *bytes, std::uint32_t count, std::uint32_t epoch)
{
    // count + 1 zeroed bytes provide the terminating 0 promised to OnReceiveData; FirstWord
    // carries count and SecondWord the epoch.
    auto block = std::make_unique<std::uint8_t[]>(count + 1); // zero-filled
    std::memcpy(block.get(), bytes, count);
    QCoreApplication::postEvent(receiver, new TCommNotice(NoticeReceiveData, count, epoch, std::move(block)));
}
