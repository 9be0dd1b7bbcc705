#include "app/RunCommand.h"

#include "app/Dialogs.h"

#include <QString>
#include <exception>

bool RunCommand(const std::function<void()> &command)
{
    try {
        command();
        return true;
    } catch (const std::exception &e) {
        // EInOutError, EIniFileException and ECommsError all carry the operator's text.
        ShowErrorBox(QString::fromUtf8(e.what()));
    }
    return false;
}
