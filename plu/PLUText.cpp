#include "plu/PLUText.h"

#include <algorithm>

QString PadLeft(const QString &text, int width)
{
    return text.size() < width ? QString(width - text.size(), u' ') + text : text;
}

QString PadRight(const QString &text, int width)
{
    // Characters, not UTF-16 units: one beyond the BMP (two units) is one character, and one "?"
    // in GBK, so counting units would pad it one blank short and a save would not be stable.
    const auto characters =
        text.size() - std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isLowSurrogate(); });
    return characters < width ? text + QString(width - characters, u' ') : text;
}

QString TrimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}
