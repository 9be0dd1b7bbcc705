// The commands of the menus and the toolbar. Those whose logic joins later are here already, with
// their shortcuts and enabling, and do nothing yet.
#include "app/AboutBox.h"
#include "app/MainForm.h"
#include "app/PLUGrid.h"
#include "app/PlaceholderWindows.h"
#include "plu/PLUTable.h"
#include "plu/RecordFile.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>

void TMainForm::NewItemClick() {}

void TMainForm::OpenItemClick() {}

void TMainForm::SaveItemClick() {}

void TMainForm::SaveasItemClick() {}

void TMainForm::PrintItemClick() {}

void TMainForm::PrintKeySheetItemClick() {}

void TMainForm::ExitItemClick()
{
    close();
}

void TMainForm::DownloadItemClick() {}

void TMainForm::UploadItemClick() {}

void TMainForm::SaleReportItemClick() {}

void TMainForm::GetAllValueItemClick() {}

void TMainForm::SaveTxtBtnClick()
{
    auto text = [this](const char *name) { return findChild<QLabel *>(QString::fromLatin1(name))->text(); };
    AppendRecordLine(programDir, text("WeightLbl"), text("UnitWeightLbl"), text("QualityLbl"));
}

void TMainForm::HeadMessageItemClick()
{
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
    for (QAction *language : {ChineseItem, EnglishItem, SpanishItem})
        language->setChecked(language == item);
    ApplyLanguageFile();
}

void TMainForm::UnitMenuClick(int unitIndex)
{
    UnitChooser->hide();
    grid->Rules().UnitMenuClick(unitIndex);
}

void TMainForm::Pricedecimal11Click() {}

void TMainForm::Pricedecimal01Click() {}

void TMainForm::Pricedecimal2No1Click() {}

void TMainForm::Pricedecimal21Click() {}

void TMainForm::Pricedecimal02Click() {}

void TMainForm::Pricedecimal3Yes1Click() {}

bool TMainForm::FormCloseQuery()
{
    return AskSaveChanges();
}

bool TMainForm::AskSaveChanges()
{
    return true;
}
