#pragma once
// Whether a command may run. Qt reports a hidden action as disabled, but a hidden menu item
// with a shortcut still runs when it is enabled, so the enabling is kept apart from visibility.

class QAction;

/// Enables or disables command; the state holds while it is hidden.
void SetCommandEnabled(QAction *command, bool enabled);
/// The state set by SetCommandEnabled (QAction's own for a command never set so).
bool CommandEnabled(const QAction *command);
