#pragma once
// The captions of message boxes and the texts of their standard buttons, which a language file
// may replace in its section "Dialogs" like every other visible text.

#include "app/Dialogs.h"

#include <QString>

class TIniFile;

/// "Information", "Error", "Warning" or "Confirmation", or the language file's text for it.
QString DialogCaption(TMsgDlgType type);
/// The language file's text for a standard button (keys "OK", "Cancel", "Yes", "No"); empty
/// when it gives none, so the button keeps the toolkit's own text in the desktop's language.
QString DialogButtonText(TMsgDlgBtn button);

/// Reads section "Dialogs": keys "Information", "Error", "Warning", "Confirmation" for the
/// captions and "OK", "Cancel", "Yes", "No" for the buttons; a missing key keeps the text.
void ApplyDialogTexts(const TIniFile &ini);
/// Back to the built-in texts (for tests, which share one process).
void ResetDialogTexts();
