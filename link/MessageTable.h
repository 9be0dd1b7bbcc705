#pragma once
// The single store of status and error texts shown by the exchanges. 21 of them have a key under
// which a language file can replace them; the rest are always shown as built in. Readers ask by
// key when they show a text.

#include <QString>
#include <QStringList>
#include <array>

enum class Msg {
    Connect,
    ConnectError,
    ProtocolError,
    Disconnect,
    DisconnectError,
    DownloadPLU,
    DownloadPLUError,
    DownloadParameterError, // no key
    DownloadPLUOK,
    DownloadParameterOK, // no key
    UploadPLU,
    DownloadParameter, // no key
    UploadParameter,   // no key
    UploadPLUError,
    UploadParameterError, // no key
    UploadPLUOK,
    UploadParameterOK, // no key
    SaleReport,
    SaleReportError,
    NotWeightState,
    Save,
    Range,
    PrintHint,
    PrintMsg,
    StableError,
    LiftedError,
    OverError,
    VerifyPLU,         // no key
    VerifyPLUError,    // no key
    VerifyPLUOK,       // no key
    ReadBackDiffers,   // no key; %1 names the location
    SetHeadMessage,    // no key
    BackupScale,       // no key
    BackupScaleError,  // no key
    BackupScaleOK,     // no key
    RestoreScale,      // no key
    RestoreScaleError, // no key
    RestoreScaleOK,    // no key
    VerifyScale,       // no key
    RestoreDiffers,    // no key; %1 names the item
    Count
};

class MessageTable {
public:
    /// The process-wide table, initialised with the built-in texts.
    static MessageTable &Instance();

    const QString &Text(Msg id) const { return texts[static_cast<size_t>(id)]; }
    void SetText(Msg id, const QString &text) { texts[static_cast<size_t>(id)] = text; }

    /// The language-file key of a text, or an empty string for the six without one.
    static QString Key(Msg id);
    /// The keys in the order a language file is read.
    static const std::array<Msg, 21> &KeyedInReadOrder();
    /// Restores every built-in text (for tests).
    void Reset();

private:
    MessageTable();
    std::array<QString, static_cast<size_t>(Msg::Count)> texts;
};

/// Shorthand for MessageTable::Instance().Text(id).
inline const QString &MsgText(Msg id)
{
    return MessageTable::Instance().Text(id);
}
