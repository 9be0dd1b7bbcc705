/*
 * Holds every message's built-in text and language-file key in one table indexed by Msg. Instance
 * builds the table once and fills each slot through Reset. SetText can then replace single texts,
 * and Reset restores them all. Key and KeyedInReadOrder read only the built-in entries, so a
 * replaced text never changes a key.
 */
#include "link/MessageTable.h"

namespace {

// Pairs a message with its key (empty when a language file cannot replace it) and its built-in
// UTF-8 text.
struct Entry {
    Msg id;
    const char *key;
    const char *text;
};

// Listed in enum order, though Reset and Key find an entry by its id, not its position. Three keys
// start with a lower-case letter, such as stableError, and must be matched exactly as written.
constexpr Entry Entries[] = {
    {Msg::Connect, "Connect", "Connect..."},
    {Msg::ConnectError, "ConnectError", "Connect...Error!"},
    {Msg::ProtocolError, "ProtocolError", "Protocol...Error!"},
    {Msg::Disconnect, "Disconnect", "Disconnect..."},
    {Msg::DisconnectError, "DisconnectError", "Disconnect...Error!"},
    {Msg::DownloadPLU, "DownloadPLU", "Download PLU..."},
    {Msg::DownloadPLUError, "DownloadPLUError", "Download PLU...Error!"},
    {Msg::DownloadParameterError, "", "Download Parameter...Error!"},
    {Msg::DownloadPLUOK, "DownloadPLUOK", "Download PLU OK!"},
    {Msg::DownloadParameterOK, "", "Download Parameter OK!"},
    {Msg::UploadPLU, "UploadPLU", "Upload PLU..."},
    {Msg::DownloadParameter, "", "Download Parameter..."},
    {Msg::UploadParameter, "", "Upload Parameter..."},
    {Msg::UploadPLUError, "UploadPLUError", "Upload PLU...Error!"},
    {Msg::UploadParameterError, "", "Upload Parameter...Error!"},
    {Msg::UploadPLUOK, "UploadPLUOK", "Upload PLU OK!"},
    {Msg::UploadParameterOK, "", "Upload Parameter OK!"},
    {Msg::SaleReport, "SaleReport", "Sale report..."},
    {Msg::SaleReportError, "SaleReportError", "Sale report...Error!"},
    {Msg::NotWeightState, "NotWeightState", "ZEVAR scale is not under weighting state!"},
    {Msg::Save, "Save", "File has not been saved, save it now?"},
    {Msg::Range, "Range", "Ranging between 0 and "},
    {Msg::PrintHint, "PrintHint", "Information"},
    {Msg::PrintMsg, "PrintMsg", "Print ?"},
    {Msg::StableError, "stableError", "scale indication is unstable"},
    {Msg::LiftedError, "liftedError", "scale plate is lifted"},
    {Msg::OverError, "overError", "scale indication is in overflow"},
    {Msg::VerifyPLU, "", "Verify PLU..."},
    {Msg::VerifyPLUError, "", "Verify PLU...Error!"},
    {Msg::VerifyPLUOK, "", "Verify PLU OK!"},
    {Msg::ReadBackDiffers, "", "Download PLU...Error! %1 differs in the scale after writing it again"},
    {Msg::SetHeadMessage, "", "请设置头信息"},
    {Msg::BackupScale, "", "Backup scale..."},
    {Msg::BackupScaleError, "", "Backup scale...Error!"},
    {Msg::BackupScaleOK, "", "Backup scale OK!"},
    {Msg::RestoreScale, "", "Restore scale..."},
    {Msg::RestoreScaleError, "", "Restore scale...Error!"},
    {Msg::RestoreScaleOK, "", "Restore scale OK!"},
    {Msg::VerifyScale, "", "Verify scale..."},
    {Msg::RestoreDiffers, "", "Restore scale...Error! %1 differs in the scale after writing it again"},
};
// Catches an entry count that no longer matches Count, but not a duplicated id paired with a
// missing one.
static_assert(std::size(Entries) == static_cast<size_t>(Msg::Count));

} // namespace

MessageTable &MessageTable::Instance()
{
    // Built on first use; C++ runs that construction once even when threads race to make the first
    // call.
    static MessageTable table;
    return table;
}

MessageTable::MessageTable()
{
    Reset();
}

void MessageTable::Reset()
{
    // Writes by id, so any text set earlier with SetText is overwritten.
    for (const Entry &e : Entries)
        texts[static_cast<size_t>(e.id)] = QString::fromUtf8(e.text);
}

QString MessageTable::Key(Msg id)
{
    // Linear search; an id with an empty key yields an empty QString, as an unlisted id would.
    for (const Entry &e : Entries)
        if (e.id == id)
            return QString::fromLatin1(e.key);
    return {};
}

const std::array<Msg, 21> &MessageTable::KeyedInReadOrder()
{
    // Holds each of the 21 keyed messages once, but not in enum order: ProtocolError comes after
    // OverError here.
    static const std::array<Msg, 21> order = {Msg::Connect,         Msg::ConnectError, Msg::Disconnect,
                                              Msg::DisconnectError, Msg::DownloadPLU,  Msg::DownloadPLUError,
                                              Msg::DownloadPLUOK,   Msg::UploadPLU,    Msg::UploadPLUError,
                                              Msg::UploadPLUOK,     Msg::SaleReport,   Msg::SaleReportError,
                                              Msg::NotWeightState,  Msg::Save,         Msg::Range,
                                              Msg::StableError,     Msg::LiftedError,  Msg::OverError,
                                              Msg::ProtocolError,   Msg::PrintHint,    Msg::PrintMsg};
    return order;
}
