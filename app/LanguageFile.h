#pragma once
// Language files: an INI file beside the program that replaces window captions, control texts
// and hints (by object name), the grid titles and the keyed message texts.

#include <QList>
#include <QString>

class QAction;
class QWidget;

/// programPath with its extension replaced by ".LNG" (added when it has none).
QString LanguageFilePathFor(const QString &programPath);
/// The language file of the running program: beside the program, else in programDir, else in
/// the shared data folder of an installed program; beside the program when none exists.
QString DefaultLanguageFilePath(const QString &programDir);

/// Applies the file at path to the windows (section = each window's object name), then reads
/// "PLU Grid Titles", "Dep Grid Titles", "String" and "Dialogs" (message box captions and buttons). A text or hint that is empty is never looked
/// up, so no control gains a text it did not have. A missing file changes nothing.
void ApplyLanguageTexts(const QString &path, const QList<QWidget *> &windows);

/// The hint of a menu item or toolbar action: kept apart from its tool tip, which Qt fills from
/// the caption when no hint is set.
void SetActionHint(QAction *action, const QString &hint);
QString ActionHint(const QAction *action);
