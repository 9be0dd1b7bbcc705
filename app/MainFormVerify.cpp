// "Verify PLU": the scale's PLUs and price decimal code compared with the table, as a download
// of the table would have left them; the differences are listed for the operator.
#include "app/Dialogs.h"
#include "app/MainForm.h"
#include "app/ProgressForm.h"
#include "link/MessageTable.h"
#include "plu/VerifyPLU.h"

#include <QStringList>
#include <vector>

void TMainForm::VerifyItemClick()
{
    std::vector<TPLUDifference> differences;
    if (!VerifyPLU(*link, *others.ProgressForm, *Arvelencode1, *table, differences))
        return;
    if (differences.empty()) {
        ShowInformation(MsgText(Msg::VerifyPLUOK));
        return;
    }
    QStringList lines;
    for (const TPLUDifference &difference : differences)
        lines << DifferenceText(difference);
    Dialogs().MessageBox(this, TMsgDlgType::Warning, QStringLiteral("Verify PLU"), lines.join(u'\n'), mbOK);
}
