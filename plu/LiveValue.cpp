#include "plu/LiveValue.h"

#include "link/MessageTable.h"
#include "plu/PriceOptions.h"

#include <algorithm>
#include <cstring>

using namespace ScaleMemoryMap;

namespace {

constexpr int TextOffset = 1;
constexpr int TextLength = LiveFrameLength - 2;
constexpr int SignOffset = 1;
constexpr int WeightOffset = 2;
constexpr int WeightDigits = 5;
constexpr int UnitPriceOffset = 8;
constexpr int TotalPriceOffset = 15;
constexpr int PriceDigits = 6;

// The number written in frame[offset..offset+length-1]; 0 when it is not one.
long Number(std::span<const std::uint8_t> frame, int offset, int length)
{
    const QByteArray text(reinterpret_cast<const char *>(frame.data()) + offset, length);
    bool ok = false;
    const long value = text.toLong(&ok);
    return ok ? value : 0;
}

QString Decimal(double value, const char *format)
{
    QString text = QString::asprintf(format, value);
    text.replace(u'.', PriceSettings::DecimalSeparator());
    return text;
}

std::optional<Msg> StateOf(std::span<const std::uint8_t> frame)
{
    const std::uint8_t first = frame[TextOffset];
    const auto text = frame.subspan(TextOffset, TextLength);
    if (!std::all_of(text.begin(), text.end(), [first](std::uint8_t c) { return c == first; }))
        return std::nullopt;
    switch (first) {
    case 'I':
        return Msg::StableError;
    case 'N':
        return Msg::LiftedError;
    case 'S':
        return Msg::OverError;
    default:
        return std::nullopt;
    }
}

// A reply the link accepted may still be no frame: it takes any reply that starts with STX, also
// a short one or one whose ETX never came, and the rest of its buffer then holds older bytes.
bool IsWholeFrame(const TSLXBusComm &link)
{
    return !link.ShortFrame && link.ReceiveBuffer[0] == Stx && link.ReceiveBuffer[LiveFrameLength - 1] == Etx;
}

void Fail(TSLXBusComm &link, IProgressSink &progress)
{
    progress.ShowErrorAndWait(MsgText(link.ShortFrame ? Msg::ProtocolError : Msg::ConnectError));
    link.FrameMode = false;
    link.ShortFrame = false;
}

} // namespace

QString LiveValueLine(std::span<const std::uint8_t> frame)
{
    if (frame.size() < static_cast<size_t>(LiveFrameLength))
        return {};
    if (const std::optional<Msg> state = StateOf(frame))
        return MsgText(*state);
    const QString sign = frame[SignOffset] == '-' ? QStringLiteral("-") : QString();
    const QString weight = sign + Decimal(Number(frame, WeightOffset, WeightDigits) / 1000.0, "%.3f");
    const QString unitPrice = Decimal(Number(frame, UnitPriceOffset, PriceDigits) / 100.0, "%.2f");
    const QString totalPrice = Decimal(Number(frame, TotalPriceOffset, PriceDigits) / 100.0, "%.2f");
    return weight + QStringLiteral("kg;") + unitPrice + u';' + totalPrice;
}

std::optional<QString> GetAllValue(TSLXBusComm &link, IProgressSink &progress)
{
    progress.Show();
    progress.SetStatus(MsgText(Msg::Connect), false);
    // Cleared first, so that nothing of an earlier frame can pass for part of this one.
    std::memset(link.ReceiveBuffer, 0, sizeof link.ReceiveBuffer);
    link.FrameMode = true;
    const bool answered = link.SendCommand(CmdPoll, 0, 0, 0);
    std::optional<QString> line;
    if (!answered) {
        Fail(link, progress);
    } else if (!IsWholeFrame(link)) {
        link.ShortFrame = true; // a frame that is not whole is a protocol error, like a short one
        Fail(link, progress);
    } else {
        link.FrameMode = false;
        line = LiveValueLine(std::span<const std::uint8_t>(link.ReceiveBuffer, LiveFrameLength));
    }
    progress.SetStatus(MsgText(Msg::Disconnect), false);
    progress.Close();
    return line;
}
