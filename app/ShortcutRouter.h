#pragma once
// Menu shortcuts as the menus define them: the first item in menu order that carries the pressed
// key sequence runs when it is enabled, whether or not it is visible. Qt alone would neither run
// a hidden item's shortcut nor pick one of two items that share a key.

#include <QKeySequence>
#include <QList>
#include <QObject>

class QAction;
class QMenuBar;
class QWidget;

class TShortcutRouter : public QObject {
    Q_OBJECT
public:
    /// Takes over the shortcuts of every item of menuBar (and its sub-menus) for window.
    TShortcutRouter(QWidget *window, QMenuBar *menuBar);

    /// The items of the menus in menu order.
    const QList<QAction *> &ItemsInMenuOrder() const { return items; }
    /// The first item in menu order carrying sequence, or null.
    QAction *Target(const QKeySequence &sequence) const;
    /// Runs that item if it is enabled (CommandEnabled); true when it ran.
    bool Activate(const QKeySequence &sequence);

private:
    QWidget *window;
    QList<QAction *> items;
};
