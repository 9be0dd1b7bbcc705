#include "settings/HeadMessageText.h"

#include "platform/GbkText.h"

namespace HeadMessageText {

int ByteLength(const QString &text)
{
    return static_cast<int>(GbkText::Encode(text).size());
}

bool CanEncode(const QString &text)
{
    if (text.contains(QChar(0)))
        return false;
    // GbkText turns what GBK cannot hold into '?': a round trip shows it.
    return GbkText::Decode(GbkText::Encode(text)) == text;
}

QString FitWhole(const QString &text, int maxBytes)
{
    QString fitted;
    int bytes = 0;
    for (qsizetype i = 0; i < text.size();) {
        // A character outside the basic plane is one unit pair; keep the pair together.
        const qsizetype units = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, units);
        const int width = ByteLength(character);
        if (bytes + width > maxBytes)
            break;
        fitted += character;
        bytes += width;
        i += units;
    }
    return fitted;
}

QByteArray ScaleBytes(const QString &text)
{
    return GbkText::Encode(FitWhole(text));
}

} // namespace HeadMessageText
