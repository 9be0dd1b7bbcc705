/*
 * Tracks one exchange's progress as a state plus status and counters, redrawing a carriage-return
 * line in place on a terminal and printing plain lines elsewhere. Show resets everything for a new
 * run. Errors close any open line first and, while held, queue until ReleaseErrors. PressCancel
 * and ShowErrorAndWait move the state to Closed, after which status and package updates are
 * ignored.
 */
#include "tools/kv8cli/TerminalProgress.h"

#include <algorithm>
#include <unistd.h>

TTerminalProgress::TTerminalProgress(std::FILE *out) : out(out), terminal(::isatty(::fileno(out)) == 1) {}

void TTerminalProgress::Show()
{
    total = current = 0;
    cancelled = false;
    state = TProgressState::Running;
}

void TTerminalProgress::Close()
{
    EndLine();
}

void TTerminalProgress::SetStatus(const QString &text, bool error)
{
    if (state == TProgressState::Closed)
        return;
    if (error) {
        EndLine();
        if (holding)
            heldErrors << text;
        else
            PrintLine(text);
        state = TProgressState::ErrorShown;
        return;
    }
    status = text;
    state = TProgressState::Running;
    if (terminal)
        Render();
    else
        PrintLine(text);
}

void TTerminalProgress::SetTotalPackages(int n)
{
    current = 0;
    // A non-positive total keeps the previous one, though the current count still resets.
    if (n > 0)
        total = n;
}

void TTerminalProgress::SetCurrentPackage(int n)
{
    current = n;
    // current is stored even when nothing is printed, so a later Render still shows it.
    if (state == TProgressState::Closed || n <= 0)
        return;
    if (terminal)
        Render();
    else
        PrintLine(QStringLiteral("%1 %2/%3").arg(status).arg(current).arg(total));
}

void TTerminalProgress::ShowErrorAndWait(const QString &text)
{
    SetStatus(text, true);
    if (state == TProgressState::Closed)
        return;
    Close();
    state = TProgressState::Closed;
}

void TTerminalProgress::ReleaseErrors()
{
    holding = false;
    for (const QString &text : std::as_const(heldErrors))
        PrintLine(text);
    heldErrors.clear();
}

void TTerminalProgress::PressCancel()
{
    cancelled = true;
    Close();
    state = TProgressState::Closed;
}

void TTerminalProgress::Render()
{
    QString line = status;
    if (current > 0)
        line += QStringLiteral(" %1/%2").arg(current).arg(total);
    const int width = static_cast<int>(line.size());
    // Blanks over what is left of a longer previous line.
    const QString padded = line + QString(std::max(0, lineWidth - width), u' ');
    std::fprintf(out, "\r%s", padded.toLocal8Bit().constData());
    std::fflush(out);
    lineWidth = width;
    lineOpen = true;
}

void TTerminalProgress::EndLine()
{
    if (!lineOpen)
        return;
    std::fputc('\n', out);
    std::fflush(out);
    lineOpen = false;
    lineWidth = 0;
}

void TTerminalProgress::PrintLine(const QString &text)
{
    std::fprintf(out, "%s\n", text.toLocal8Bit().constData());
    std::fflush(out);
}
