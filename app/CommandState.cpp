/*
 * Stores each command's intended enabled state as a dynamic property beside QAction's own flag, so
 * the intended state can still be read while the action is hidden.
 */
#include "app/CommandState.h"

#include <QAction>
#include <QVariant>

namespace {
constexpr const char *EnabledProperty = "kv8CommandEnabled";
} // namespace

void SetCommandEnabled(QAction *command, bool enabled)
{
    command->setProperty(EnabledProperty, enabled);
    command->setEnabled(enabled);
}

bool CommandEnabled(const QAction *command)
{
    const QVariant enabled = command->property(EnabledProperty);
    // An invalid property means SetCommandEnabled never ran on this action, so Qt's own flag
    // answers.
    return enabled.isValid() ? enabled.toBool() : command->isEnabled();
}
