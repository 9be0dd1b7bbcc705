#pragma once
// Text helpers for the fixed-width columns of PLU files, printed lists and Record.txt.

#include <QString>

/// Spaces before text up to width characters; a longer text is returned whole, never cut.
QString PadLeft(const QString &text, int width);
/// Spaces after text up to width characters; a longer text is returned whole, never cut.
QString PadRight(const QString &text, int width);
/// text without the blanks and control characters (codes up to 32) at either end.
QString TrimBlanks(const QString &text);
