// The two queries of the live-value panel: the sale report (a new grid row and a day file line)
// and the live value (a line in Memo2).
#include "app/FixedGridView.h"
#include "app/MainForm.h"
#include "app/ProgressForm.h"
#include "plu/DayFile.h"
#include "plu/LiveValue.h"
#include "plu/SaleReport.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QPlainTextEdit>
#include <QSplitter>
#include <algorithm>

namespace {
// The panel's width when it first comes into view: the four 75-pixel columns and the frame.
constexpr int LivePanelWidth = 320;
} // namespace

void TMainForm::SaleReportItemClick()
{
    const std::optional<TSaleReportRow> row = SaleReport(*link, *others.ProgressForm);
    if (!row)
        return;
    // The date of the moment the report was read, also when the file below fails.
    const QString dayFile = DayFilePath(programDir, QDate::currentDate());
    AddSaleRow(*row);
    AppendDayFileLine(dayFile, *row);
}

void TMainForm::GetAllValueItemClick()
{
    if (const std::optional<QString> line = GetAllValue(*link, *others.ProgressForm)) {
        ShowLivePanel();
        Memo2->appendPlainText(*line);
    }
}

void TMainForm::AddSaleRow(const TSaleReportRow &row)
{
    ShowLivePanel();
    QAbstractItemModel *model = StringGrid2->model();
    // The new values go into what was the empty last row; a fresh empty row stays below.
    const int target = model->rowCount() - 1;
    model->insertRow(model->rowCount());
    const QString texts[] = {row.UnitPrice, row.Weight, row.TotalPrice};
    for (int column = 0; column < 3; ++column)
        model->setData(model->index(target, column), texts[column]);
    StringGrid2->scrollTo(model->index(target, 0));
}

void TMainForm::ShowLivePanel()
{
    // Hidden at start-up; the results of a query are shown in it, so it comes into view.
    if (RightPanel->isVisible())
        return;
    RightPanel->show();
    StringGrid2->show();
    auto *splitter = qobject_cast<QSplitter *>(centralWidget());
    if (splitter != nullptr) {
        const int total = splitter->width() - splitter->handleWidth();
        splitter->setSizes({std::max(0, total - LivePanelWidth), LivePanelWidth});
    }
}
