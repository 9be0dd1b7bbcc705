/*
 * Takes every menu shortcut away from Qt and routes it itself. The constructor collects all items
 * depth first, limits each item's own shortcut to the item, and creates one window-wide QShortcut
 * per distinct key sequence. A key press goes to Activate, which looks up the first collected item
 * with that sequence and triggers it only when its command and the window are enabled.
 */
#include "app/ShortcutRouter.h"

#include "app/CommandState.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

namespace {

// Depth first: each action comes before the items of its sub-menu, which is the menu order Target
// relies on.
void CollectItems(const QList<QAction *> &actions, QList<QAction *> &items)
{
    for (QAction *action : actions) {
        items << action;
        if (QMenu *menu = action->menu())
            CollectItems(menu->actions(), items);
    }
}

} // namespace

TShortcutRouter::TShortcutRouter(QWidget *window, QMenuBar *menuBar) : QObject(window), window(window)
{
    CollectItems(menuBar->actions(), items);
    QList<QKeySequence> sequences;
    for (QAction *item : std::as_const(items)) {
        const QKeySequence sequence = item->shortcut();
        if (sequence.isEmpty())
            continue;
        // The item keeps its shortcut for display; only an open menu of its own may fire it.
        item->setShortcutContext(Qt::WidgetShortcut);
        // Items sharing a key get a single QShortcut, so Qt never sees an ambiguous key.
        if (!sequences.contains(sequence))
            sequences << sequence;
    }
    for (const QKeySequence &sequence : std::as_const(sequences)) {
        // The shortcut is owned by the window and lives as long as it does.
        auto *shortcut = new QShortcut(sequence, window);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, sequence] { Activate(sequence); });
    }
}

QAction *TShortcutRouter::Target(const QKeySequence &sequence) const
{
    // Separators are skipped, so only real commands are matched.
    for (QAction *item : items)
        if (!item->isSeparator() && item->shortcut() == sequence)
            return item;
    return nullptr;
}

bool TShortcutRouter::Activate(const QKeySequence &sequence)
{
    QAction *item = Target(sequence);
    // A disabled window (a transfer in progress) takes no command.
    if (item == nullptr || !CommandEnabled(item) || !window->isEnabled())
        return false;
    item->trigger();
    return true;
}
