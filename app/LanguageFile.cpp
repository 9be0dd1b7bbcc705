/*
 * Applies an INI language file to live windows and shared text tables. Each window's section is
 * its object name. Its named actions and child controls are looked up under "name.Caption" and
 * "name.Hint". The grid titles, the keyed messages and the dialog texts follow. An empty text is
 * never looked up, so no control gains a text it lacked. The file also locates the language file
 * that sits beside the program.
 */
#include "app/LanguageFile.h"

#include "app/DialogTexts.h"
#include "app/GridTitles.h"
#include "link/MessageTable.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolders.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

// Joined to an object name, for example "OKButton" gives the key "OKButton.Caption".
const QString CaptionKey = QStringLiteral(".Caption");
const QString HintKey = QStringLiteral(".Hint");

// Replaces text from the file unless it is empty; returns the text to keep.
QString Lookup(const TIniFile &ini, const QString &section, const QString &key, const QString &current)
{
    return current.isEmpty() ? current : ini.ReadString(section, key, current);
}

void ApplyToAction(const TIniFile &ini, const QString &section, QAction *action)
{
    // The action's object name forms the key, within the section of the window that owns it.
    const QString name = action->objectName();
    action->setText(Lookup(ini, section, name + CaptionKey, action->text()));
    QString hint = ActionHint(action);
    if (!hint.isEmpty())
        SetActionHint(action, ini.ReadString(section, name + HintKey, hint));
}

// The "Caption" of a control is whatever text it shows; controls without one are left alone.
void ApplyControlText(const TIniFile &ini, const QString &section, QWidget *w)
{
    const QString key = w->objectName() + CaptionKey;
    if (auto *label = qobject_cast<QLabel *>(w))
        label->setText(Lookup(ini, section, key, label->text()));
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        button->setText(Lookup(ini, section, key, button->text()));
    else if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->setText(Lookup(ini, section, key, edit->text()));
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
        memo->setPlainText(Lookup(ini, section, key, memo->toPlainText()));
    else if (auto *rich = qobject_cast<QTextEdit *>(w))
        rich->setPlainText(Lookup(ini, section, key, rich->toPlainText()));
    else if (auto *box = qobject_cast<QGroupBox *>(w))
        box->setTitle(Lookup(ini, section, key, box->title()));
    else if (auto *combo = qobject_cast<QComboBox *>(w); combo != nullptr && combo->isEditable())
        combo->setEditText(Lookup(ini, section, key, combo->currentText()));
}

void ApplyToControl(const TIniFile &ini, const QString &section, QWidget *w)
{
    ApplyControlText(ini, section, w);
    // The tool tip is the control's hint, looked up only when one is already set.
    if (!w->toolTip().isEmpty())
        w->setToolTip(ini.ReadString(section, w->objectName() + HintKey, w->toolTip()));
}

void ApplyToWindow(const TIniFile &ini, QWidget *window)
{
    const QString section = window->objectName();
    // The window's own caption uses the bare key "Caption", not a name with a prefix.
    window->setWindowTitle(Lookup(ini, section, QStringLiteral("Caption"), window->windowTitle()));
    // findChildren searches recursively, so controls inside group boxes and layouts are reached as
    // well.
    const QList<QObject *> components = window->findChildren<QObject *>();
    for (QObject *component : components) {
        const QString name = component->objectName();
        // Unnamed objects and Qt's own internals are not components of the layout.
        if (name.isEmpty() || name.startsWith(QStringLiteral("qt_")))
            continue;
        if (auto *action = qobject_cast<QAction *>(component))
            ApplyToAction(ini, section, action);
        else if (auto *w = qobject_cast<QWidget *>(component); w != nullptr && !w->isWindow())
            ApplyToControl(ini, section, w);
    }
}

void ApplyTitles(const TIniFile &ini, const QString &section, TGridTitles &titles)
{
    // The keys are the column indexes "0" to "3".
    for (size_t i = 0; i < titles.size(); ++i)
        titles[i] = ini.ReadString(section, QString::number(i), titles[i]);
}

void ApplyMessages(const TIniFile &ini)
{
    MessageTable &table = MessageTable::Instance();
    // Each message keeps its current text unless section "String" has its key.
    for (Msg id : MessageTable::KeyedInReadOrder())
        table.SetText(id, ini.ReadString(QStringLiteral("String"), MessageTable::Key(id), table.Text(id)));
}

} // namespace

QString LanguageFilePathFor(const QString &programPath)
{
    // The dot counts only after the last slash. For example, "/opt/tool/run.bin" gives
    // "/opt/tool/run.LNG", while in "/opt/x.d/run" the dot lies in a folder, so the result is
    // "/opt/x.d/run.LNG".
    int slash = programPath.lastIndexOf(u'/');
    int dot = programPath.lastIndexOf(u'.');
    QString base = dot > slash ? programPath.left(dot) : programPath;
    return base + QStringLiteral(".LNG");
}

QString DefaultLanguageFilePath(const QString &programDir)
{
    const QString beside = LanguageFilePathFor(QCoreApplication::applicationFilePath());
    const QFileInfo file(beside);
    const QString exeDir = file.absolutePath() + u'/';
    // The folders are searched in this order: the executable's folder, the program folder, then
    // the shared data folder.
    return ProgramFolders::FindFile(file.fileName(),
                                    {exeDir, programDir, ProgramFolders::SharedDataDir(exeDir)});
}

void ApplyLanguageTexts(const QString &path, const QList<QWidget *> &windows)
{
    // One parsed file serves every window and table below.
    const TIniFile ini(path);
    for (QWidget *window : windows)
        ApplyToWindow(ini, window);
    // The titles are changed after the windows, and the grids read them at their next paint.
    ApplyTitles(ini, QStringLiteral("PLU Grid Titles"), PLUGridTitles());
    ApplyTitles(ini, QStringLiteral("Dep Grid Titles"), LiveGridTitles());
    ApplyMessages(ini);
    ApplyDialogTexts(ini);
}

void SetActionHint(QAction *action, const QString &hint)
{
    // The hint is written to both the tool tip and the status tip. ActionHint reads the status
    // tip, which Qt does not fill from the caption.
    action->setToolTip(hint);
    action->setStatusTip(hint);
}

QString ActionHint(const QAction *action)
{
    return action->statusTip();
}
