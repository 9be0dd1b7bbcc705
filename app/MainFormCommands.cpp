// The commands of the menus and the toolbar. Printing is in PrintCommands.cpp, the sale report
// and the live value in MainFormReport.cpp.
#include "app/AboutBox.h"
#include "app/DialogTexts.h"
#include "app/Dialogs.h"
#include "app/HeadMessageForm.h"
#include "app/MainForm.h"
#include "app/PLUGrid.h"
#include "app/ParaForm.h"
#include "app/ProgressForm.h"
#include "link/MessageTable.h"
#include "plu/DownloadPLU.h"
#include "plu/PLUTable.h"
#include "plu/PriceModes.h"
#include "plu/RecordFile.h"
#include "plu/UploadPLU.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>

void TMainForm::ExitItemClick()
{
    // Goes through closeEvent, so the disabled-window and unsaved-changes checks still apply.
    close();
}

void TMainForm::DownloadItemClick()
{
    if (DownloadPLU(*link, *others.ProgressForm, *Arvelencode1, *table))
        ShowInformation(MsgText(Msg::DownloadPLUOK));
}

void TMainForm::UploadItemClick()
{
    if (!AskSaveChanges())
        return;
    // Asks first because a successful upload marks the table modified. The next New, Open or close
    // then asks to save it.
    if (UploadPLU(*link, *others.ProgressForm, *Arvelencode1, *table)) {
        ShowInformation(MsgText(Msg::UploadPLUOK));
        table->TableModified = true;
    }
}

void TMainForm::SaveTxtBtnClick()
{
    // Finds each label by its object name, as created in CreateRightPanel, and appends their texts
    // as one line under the program folder.
    auto text = [this](const char *name) { return findChild<QLabel *>(QString::fromLatin1(name))->text(); };
    AppendRecordLine(programDir, text("WeightLbl"), text("UnitWeightLbl"), text("QualityLbl"));
}

void TMainForm::ChoosePriceMode(int mode)
{
    // The mode is an index into PriceModes(). SetPriceMode gets a callback to beep with.
    SetPriceMode(PriceModes().at(static_cast<size_t>(mode)), *table, [] { Dialogs().Beep(); });
}

void TMainForm::ShowInformation(const QString &text)
{
    Dialogs().MessageBox(this, TMsgDlgType::Information, DialogCaption(TMsgDlgType::Information), text, mbOK);
}

void TMainForm::HeadMessageItemClick()
{
    // Shown modally, and only once SetOtherWindows has handed the window over.
    if (others.frmHeadMessage != nullptr)
        others.frmHeadMessage->exec();
}

void TMainForm::KV8Param1Click()
{
    if (others.frmPara != nullptr)
        others.frmPara->exec();
}

void TMainForm::AboutItemClick()
{
    if (others.AboutBox != nullptr)
        others.AboutBox->exec();
}

void TMainForm::LanguageItemClick(QAction *item)
{
    // Checks only the clicked item and clears the other two. The file applied is still
    // languageFilePath; this method doesn't change it.
    for (QAction *language : {ChineseItem, EnglishItem, SpanishItem})
        language->setChecked(language == item);
    ApplyLanguageFile();
}

void TMainForm::UnitMenuClick(int unitIndex)
{
    // The chooser is hidden before the grid's rules apply the unit chosen from the menu.
    UnitChooser->hide();
    grid->Rules().UnitMenuClick(unitIndex);
}

// Each price-decimal handler passes its own mode constant. They are wired in the order of the
// handlers array in CreateHeaderButtons.
void TMainForm::Pricedecimal11Click()
{
    ChoosePriceMode(pmDecimal0);
}

void TMainForm::Pricedecimal01Click()
{
    ChoosePriceMode(pmDecimal1);
}

void TMainForm::Pricedecimal2No1Click()
{
    ChoosePriceMode(pmDecimal2No);
}

void TMainForm::Pricedecimal21Click()
{
    ChoosePriceMode(pmDecimal2Yes);
}

void TMainForm::Pricedecimal02Click()
{
    ChoosePriceMode(pmDecimal3No);
}

void TMainForm::Pricedecimal3Yes1Click()
{
    ChoosePriceMode(pmDecimal3Yes);
}
