// kv8cli download-params, upload-params, download-head and upload-head: the parameter editor's
// and the head message window's transfers from scripts.

#include "link/MessageTable.h"
#include "settings/HeadMessageText.h"
#include "settings/HeadMessageTransfer.h"
#include "settings/ParameterFile.h"
#include "settings/ParameterTransfer.h"
#include "tools/kv8cli/CliSession.h"

#include <QFileInfo>

namespace {

/// The editor's values as it shows them: the working file of the folder.
ParameterSettings WorkingValues(const TCliOptions &options)
{
    ParameterSettings values;
    // Starts from the folder's working file, so that a parameter file opened on top of these
    // values only changes what it sets.
    ParameterFile::Read(ParameterFile::WorkingFilePath(options.Dir), values);
    return values;
}

/// The end of a transfer that is not refused before it starts.
TCliExit TransferExit(TCliSession &session, TTransferOutcome outcome, std::FILE *out, Msg done)
{
    // A missing head message is thrown as ECliError, which reports with exit 2 rather than as a
    // failed exchange. A null out suppresses the OK message.
    if (outcome == TTransferOutcome::NeedsHeadMessage)
        throw ECliError(MsgText(Msg::SetHeadMessage) +
                        QStringLiteral(" (printing of the head message is on)"));
    if (outcome == TTransferOutcome::Done && out != nullptr)
        CliPrint(out, MsgText(done));
    return session.ExchangeExit(outcome == TTransferOutcome::Done);
}

// Overlays the given parameter file on the working values and refuses printing with an empty head
// message before the port is used. Otherwise it sends the values and ends through TransferExit.
TCliExit DownloadParamsCommand(const TCliOptions &options, std::FILE *out, std::FILE *err)
{
    TCliSession session(options, err);
    ParameterSettings values = WorkingValues(options);
    try {
        ParameterFile::Open(options.File, values);
    } catch (const EParameterFileError &e) {
        // Parse errors keep the parameter file's own text and report with exit 2.
        throw ECliError(e.Text());
    }
    // Refused before the port opens, as the editor refuses before the progress shows.
    if (values.PrintHeadMessage && values.HeadMessage.isEmpty())
        return TransferExit(session, TTransferOutcome::NeedsHeadMessage, out, Msg::DownloadParameterOK);
    TTransferOutcome outcome = TTransferOutcome::Failed;
    session.RunOnPort([&] {
        outcome = DownloadParameters(session.Link, session.Progress, session.Codec, values, options.Dir);
        return outcome == TTransferOutcome::Done;
    });
    return TransferExit(session, outcome, out, Msg::DownloadParameterOK);
}

// Reads the scale into the working values and then writes them to FILE, resolved against the
// current folder. The write happens only when the upload returned Done.
TCliExit UploadParamsCommand(const TCliOptions &options, std::FILE *out, std::FILE *err)
{
    TCliSession session(options, err);
    ParameterSettings values = WorkingValues(options);
    TTransferOutcome outcome = TTransferOutcome::Failed;
    session.RunOnPort([&] {
        outcome = UploadParameters(session.Link, session.Progress, values, options.Dir);
        if (outcome != TTransferOutcome::Done)
            return false;
        // Saved before the port closes, so a DEBUG.LOG that cannot be written does not cost
        // the values just read.
        ParameterFile::Write(QFileInfo(options.File).absoluteFilePath(), values);
        return true;
    });
    return TransferExit(session, outcome, out, Msg::UploadParameterOK);
}

/// TEXT as the scale can hold it, or a refusal naming what is wrong with it.
QString CheckedHeadText(const QString &text)
{
    // FILE here is the head text itself. Encodability is checked first, so ByteLength only sees
    // text GBK can hold. A Chinese character counts as 2 bytes, so 16 of them need 32 bytes, and
    // any total above MaxBytes is refused.
    if (!HeadMessageText::CanEncode(text))
        throw ECliError(QStringLiteral("the head message has characters GBK cannot hold"));
    const int bytes = HeadMessageText::ByteLength(text);
    if (bytes > HeadMessageText::MaxBytes)
        throw ECliError(QStringLiteral("the head message takes %1 bytes; the scale holds %2 (a Chinese "
                                       "character takes 2)")
                            .arg(bytes)
                            .arg(HeadMessageText::MaxBytes));
    return text;
}

TCliExit DownloadHeadCommand(const TCliOptions &options, std::FILE *out, std::FILE *err)
{
    // Printing is on unless --no-print was given, and only then may the text be empty.
    const bool print = !options.Has(QStringLiteral("--no-print"));
    // Checked before the session is created, so a text the scale cannot hold is refused before
    // anything is opened.
    const QString text = CheckedHeadText(options.File);
    TCliSession session(options, err);
    // Printing with an empty text is refused before the port is used.
    if (print && text.isEmpty())
        return TransferExit(session, TTransferOutcome::NeedsHeadMessage, out, Msg::DownloadParameterOK);
    TTransferOutcome outcome = TTransferOutcome::Failed;
    session.RunOnPort([&] {
        outcome = DownloadHeadMessage(session.Link, session.Progress, print, text);
        return outcome == TTransferOutcome::Done;
    });
    return TransferExit(session, outcome, out, Msg::DownloadParameterOK);
}

TCliExit UploadHeadCommand(const TCliOptions &options, std::FILE *out, std::FILE *err)
{
    TCliSession session(options, err);
    bool print = false;
    QString text;
    TTransferOutcome outcome = TTransferOutcome::Failed;
    session.RunOnPort([&] {
        outcome = UploadHeadMessage(session.Link, session.Progress, print, text);
        return outcome == TTransferOutcome::Done;
    });
    // Standard output gets two lines: "1" or "0" for the print flag, then the text. The text is
    // printed even when it is empty.
    if (outcome == TTransferOutcome::Done) {
        // cppcheck-suppress knownConditionTrueFalse ; set by the exchange above
        CliPrint(out, print ? QStringLiteral("1") : QStringLiteral("0"));
        CliPrint(out, text);
    }
    // Standard output carries the values; the message goes with the progress.
    return TransferExit(session, outcome, outcome == TTransferOutcome::Done ? err : nullptr,
                        Msg::UploadParameterOK);
}

// The usage text lists commands by Order: download-params 30, upload-params 40, download-head 50,
// upload-head 60.
const TCliCommandRegistration downloadParams{{
    .Name = QStringLiteral("download-params"),
    .Arguments = QStringLiteral("FILE.txt"),
    .MinArgs = 1,
    .MaxArgs = 1,
    .Flags = {},
    .ValueOptions = {},
    .Help = QStringLiteral("send the parameters of a parameter file (with the machine number and\n"
                           "head message) to the scale; config.ini keeps them as the working file"),
    .Order = 30,
    .ManyPorts = false,
    .Run = DownloadParamsCommand,
}};

const TCliCommandRegistration uploadParams{{
    .Name = QStringLiteral("upload-params"),
    .Arguments = QStringLiteral("FILE.txt"),
    .MinArgs = 1,
    .MaxArgs = 1,
    .Flags = {},
    .ValueOptions = {},
    .Help = QStringLiteral("read the scale's parameters into config.ini and save them to FILE.txt"),
    .Order = 40,
    .ManyPorts = false,
    .Run = UploadParamsCommand,
}};

// --no-print is registered as a flag, so it takes no value and is passed on to a child process as
// a bare option.
const TCliCommandRegistration downloadHead{{
    .Name = QStringLiteral("download-head"),
    .Arguments = QStringLiteral("[--no-print] TEXT"),
    .MinArgs = 1,
    .MaxArgs = 1,
    .Flags = {QStringLiteral("--no-print")},
    .ValueOptions = {},
    .Help = QStringLiteral("send the head message (at most 30 bytes of GBK, a Chinese character\n"
                           "taking 2) and whether the scale prints it"),
    .Order = 50,
    .ManyPorts = false,
    .Run = DownloadHeadCommand,
}};

// Takes no arguments, so any FILE after the command is a usage error.
const TCliCommandRegistration uploadHead{{
    .Name = QStringLiteral("upload-head"),
    .Arguments = QString(),
    .MinArgs = 0,
    .MaxArgs = 0,
    .Flags = {},
    .ValueOptions = {},
    .Help = QStringLiteral("print the print flag (1 or 0) and the head message, one line each"),
    .Order = 60,
    .ManyPorts = false,
    .Run = UploadHeadCommand,
}};

} // namespace
