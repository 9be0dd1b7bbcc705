#include "plu/PLUText.h"

QString PadLeft(const QString &text, int width)
{
    return text.size() < width ? QString(width - text.size(), u' ') + text : text;
}

QString PadRight(const QString &text, int width)
{
    return text.size() < width ? text + QString(width - text.size(), u' ') : text;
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
