/*
 * Keeps the process-wide captions and standard button texts of message boxes, starting from
 * built-in values. ApplyDialogTexts overlays the values from a language file, and ResetDialogTexts
 * restores the built-in set.
 */
#include "app/DialogTexts.h"

#include "platform/IniFile.h"

#include <array>
#include <utility>

namespace {

const QString Section = QStringLiteral("Dialogs");

struct TDialogTexts {
    std::array<QString, 4> Captions; // by TMsgDlgType
    std::array<QString, 4> Buttons;  // OK, Cancel, Yes, No
};

TDialogTexts BuiltIn()
{
    // The button texts start empty, so DialogButtonText returns empty until a language file
    // supplies one.
    return {{QStringLiteral("Information"), QStringLiteral("Error"), QStringLiteral("Warning"),
             QStringLiteral("Confirmation")},
            {}};
}

TDialogTexts &Texts()
{
    // The function-local static is built on its first use and then shared by every caller.
    static TDialogTexts texts = BuiltIn();
    return texts;
}

constexpr std::array<std::pair<TMsgDlgBtn, const char *>, 4> ButtonKeys = {
    {{mbOK, "OK"}, {mbCancel, "Cancel"}, {mbYes, "Yes"}, {mbNo, "No"}}};

} // namespace

QString DialogCaption(TMsgDlgType type)
{
    return Texts().Captions.at(static_cast<size_t>(type));
}

QString DialogButtonText(TMsgDlgBtn button)
{
    // The match is on a single flag, so a combined value such as mbOK | mbCancel matches no entry
    // and gives an empty text.
    for (size_t i = 0; i < ButtonKeys.size(); ++i)
        if (ButtonKeys.at(i).first == button)
            return Texts().Buttons.at(i);
    return {};
}

void ApplyDialogTexts(const TIniFile &ini)
{
    const std::array<const char *, 4> captionKeys = {"Information", "Error", "Warning", "Confirmation"};
    TDialogTexts &texts = Texts();
    for (size_t i = 0; i < captionKeys.size(); ++i)
        texts.Captions.at(i) = ini.ReadString(Section, QString::fromLatin1(captionKeys.at(i)), texts.Captions.at(i));
    for (size_t i = 0; i < ButtonKeys.size(); ++i)
        texts.Buttons.at(i) = ini.ReadString(Section, QString::fromLatin1(ButtonKeys.at(i).second), texts.Buttons.at(i));
}

void ResetDialogTexts()
{
    // The assignment goes through the shared reference, so the storage stays the same object.
    Texts() = BuiltIn();
}
