// The parameter editor's controls: two pages titled "Basic Parameter", the flags in their group
// boxes, the selections and numbers on the right half of the first page, the hidden
// communication-mode group and the four buttons. Every control has an object name, so a
// language file can retitle it.
#include "app/HeadMessageValidator.h"
#include "app/ParaForm.h"
#include "settings/ParameterFields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using S = TSelection;
using N = TNumber;

// Fixed dialog size in pixels, applied by setFixedSize in CreateLayout.
constexpr int ClientWidth = 971;
constexpr int ClientHeight = 590;
// Maximum number of characters the machine number field accepts.
constexpr int MachineNumberLength = 8;

// Naming for one selection or number control; Name is Latin-1 text read with fromLatin1, and a
// null Label means LabelText builds the label from the field key.
struct TFieldName {
    const char *Name;  ///< object name stem: "<Name>Box" / "<Name>Edit" and "<Name>Label"
    const char *Label; ///< when the label differs from key + ":"
};

// at throws std::out_of_range for an id missing from this table, so every selection placed by
// CreateFieldPanel needs an entry here.
TFieldName SelectionName(S id)
{
    static const std::map<S, TFieldName> names = {
        {S::Mode, {"Mode", nullptr}},
        {S::BacklightLevel, {"BacklightLevel", nullptr}},
        {S::Division, {"Division", nullptr}},
        {S::DecimalPoint, {"DecimalPoint", nullptr}},
        {S::C2SendMode, {"C2SendMode", nullptr}},
        {S::MemoRounding, {"MemoRounding", nullptr}},
        {S::TotalRounding, {"TotalRounding", nullptr}},
        {S::AntiWind, {"AntiWind", nullptr}},
        {S::BacklightMax, {"BacklightMax", "背光最高等级:"}},
        {S::KeyboardType, {"KeyboardType", nullptr}},
        {S::Password, {"Password", nullptr}},
        {S::Type, {"Type", nullptr}},
        {S::Capacity, {"Capacity", nullptr}},
        {S::CommunicationMode, {"CommunicationMode", nullptr}},
        {S::WeighingUnit, {"WeighingUnit", nullptr}},
    };
    return names.at(id);
}

// Same rule for numbers: each id passed to AddNumber must be listed.
TFieldName NumberName(N id)
{
    static const std::map<N, TFieldName> names = {
        {N::BacklightTime, {"BacklightTime", nullptr}},
        {N::LowBattery, {"LowBattery", nullptr}},
        {N::AlarmVoltage, {"AlarmVoltage", nullptr}},
        {N::ShutdownVoltage, {"ShutdownVoltage", nullptr}},
        {N::GravityCompensation, {"GravityCompensation", nullptr}},
        {N::GravityA, {"GravityA", nullptr}},
        {N::GravityB, {"GravityB", nullptr}},
        {N::SleepTime, {"SleepTime", "休眠时间"}},
    };
    return names.at(id);
}

QString LabelText(const QString &key, const char *label)
{
    // A null label gives the key plus a colon, so a key Mode would yield "Mode:"; a given label is
    // used as it stands, with no colon added.
    return label != nullptr ? QString::fromUtf8(label) : key + QLatin1Char(':');
}

QLabel *NewLabel(QWidget *parent, const QString &name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    // A name Mode gives the object name ModeLabel.
    label->setObjectName(name + QStringLiteral("Label"));
    return label;
}

} // namespace

void TfrmPara::CreateLayout()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(CreateFirstPage(), QStringLiteral("Basic Parameter"));
    // Both pages carry the same tab title; they differ only in object name and content.
    PageControl1->addTab(CreateSecondPage(), QStringLiteral("Basic Parameter"));
    // Stretch 1 gives the tabs all spare height while the button row keeps its own.
    layout->addWidget(PageControl1, 1);
    layout->addWidget(CreateButtons());
    // The dialog cannot be resized; everything is laid out inside 971 × 590.
    setFixedSize(ClientWidth, ClientHeight);
}

QWidget *TfrmPara::CreateFirstPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    auto *columns = new QHBoxLayout(page);
    columns->setContentsMargins(4, 4, 4, 4);
    columns->setSpacing(8);
    auto *left = new QGridLayout;
    left->setHorizontalSpacing(4);
    // Bytes 0, 1 and 3 fill the first column and 4, 5 and 6 the second. Bytes 2 and 10 to 14 get
    // no group on either page, so their unhidden flags have no check box and Values leaves them as
    // shown holds them.
    left->addWidget(CreateFlagGroup(page, QStringLiteral("GroupBox1"), QStringLiteral("config1"), 0, false),
                    0, 0);
    left->addWidget(CreateFlagGroup(page, QStringLiteral("GroupBox2"), QStringLiteral("config2"), 1, false),
                    1, 0);
    left->addWidget(CreateFlagGroup(page, QStringLiteral("GroupBox4"), QStringLiteral("config4"), 3, false),
                    2, 0);
    left->addWidget(CreateFlagGroup(page, QStringLiteral("GroupBox5"), QStringLiteral("config5"), 4, false),
                    0, 1);
    left->addWidget(CreateFlagGroup(page, QStringLiteral("GroupBox6"), QStringLiteral("config6"), 5, false),
                    1, 1);
    left->addWidget(CreateFlagGroup(page, QStringLiteral("GroupBox7"), QStringLiteral("Config7"), 6, false),
                    2, 1);
    // An empty stretching fourth row keeps the groups at the top.
    left->setRowStretch(3, 1);
    // The flags take what they need; the selections and numbers the rest of the page.
    columns->addLayout(left, 0);
    columns->addWidget(CreateFieldPanel(page), 1);
    return page;
}

QWidget *TfrmPara::CreateSecondPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet2"));
    auto *grid = new QGridLayout(page);
    // Bytes 7, 8, 9 and 15 share one row.
    grid->addWidget(CreateFlagGroup(page, QStringLiteral("GroupBox8"), QStringLiteral("Config8"), 7, false),
                    0, 0);
    grid->addWidget(CreateFlagGroup(page, QStringLiteral("GroupBox9"), QStringLiteral("Config9"), 8, false),
                    0, 1);
    grid->addWidget(CreateFlagGroup(page, QStringLiteral("GroupBox10"), QStringLiteral("Config10"), 9, false),
                    0, 2);
    grid->addWidget(
        CreateFlagGroup(page, QStringLiteral("GroupBox16"), QStringLiteral("Config16"), 15, false), 0, 3);
    // The communication-mode flags are set through the communication mode only, never shown.
    QGroupBox *hidden =
        CreateFlagGroup(page, QStringLiteral("CommModeGroup"), QStringLiteral("通讯模式设置的值"), -1, true);
    // Hidden, yet its boxes stay in flagBoxes, so Values, SetValues and CommunicationModeChosen
    // read and set them like any other. The byte index -1 is not used, since the hidden group
    // selects flags by their Hidden mark alone.
    hidden->hide();
    // The spare height goes below the groups.
    grid->setRowStretch(1, 1);
    return page;
}

QGroupBox *TfrmPara::CreateFlagGroup(QWidget *parent, const QString &name, const QString &title,
                                     int byteIndex, bool hidden)
{
    auto *group = new QGroupBox(title, parent);
    group->setObjectName(name);
    auto *layout = new QVBoxLayout(group);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(2);
    for (const TFlagField &flag : ParameterFields::Flags()) {
        // A shown group takes each unhidden flag of its byte; the hidden group takes every hidden
        // flag whatever its byte. For byteIndex 3 with hidden false, only flags with Hidden false
        // and ByteIndex 3 pass.
        if (flag.Hidden != hidden || (!hidden && flag.ByteIndex != byteIndex))
            continue;
        auto *box = new QCheckBox(flag.Caption, group);
        box->setObjectName(ParameterFields::FlagKey(flag.ByteIndex, flag.Bit));
        layout->addWidget(box);
        // Keyed by (byte, bit); a second flag with the same pair would replace the first box in
        // the map, leaving the earlier box unread.
        flagBoxes[{flag.ByteIndex, flag.Bit}] = box;
    }
    // Keeps the boxes packed at the top of the group.
    layout->addStretch(1);
    return group;
}

// Labels sit in columns 0 and 2 and their controls in 1 and 3. The left pair gets ten selections
// and two numbers in rows 0 to 11; the right pair gets five selections, six numbers, the two text
// fields and the print box in rows 0 to 13, and row 14 takes the spare height.
QWidget *TfrmPara::CreateFieldPanel(QWidget *parent)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("FieldPanel"));
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    // Short items on the left, the long ones on the right, so every item shows whole.
    const S left[] = {S::Mode,     S::BacklightLevel, S::DecimalPoint, S::AntiWind,          S::BacklightMax,
                      S::Password, S::Type,           S::Capacity,     S::CommunicationMode, S::WeighingUnit};
    const S right[] = {S::Division, S::C2SendMode, S::MemoRounding, S::TotalRounding, S::KeyboardType};
    int row = 0;
    for (S id : left)
        AddSelection(grid, row++, 0, id);
    AddNumber(grid, row++, 0, N::BacklightTime, false);
    AddNumber(grid, row++, 0, N::SleepTime, false);
    row = 0;
    for (S id : right)
        AddSelection(grid, row++, 2, id);
    AddNumber(grid, row++, 2, N::LowBattery, false);
    // The alarm and shutdown voltages and the two gravity values are read only, because NumberLeft
    // derives them and writes them.
    AddNumber(grid, row++, 2, N::AlarmVoltage, true);
    AddNumber(grid, row++, 2, N::ShutdownVoltage, true);
    AddNumber(grid, row++, 2, N::GravityCompensation, false);
    AddNumber(grid, row++, 2, N::GravityA, true);
    AddNumber(grid, row++, 2, N::GravityB, true);

    MachineNumberEdit = new QLineEdit(panel);
    MachineNumberEdit->setMaxLength(MachineNumberLength);
    AddTextField(grid, row++, 2, QStringLiteral("MachineNumber"), ParameterFields::MachineNumberKey() + u':',
                 MachineNumberEdit);
    HeadMessageEdit = new QLineEdit(panel);
    // The validator is parented to the edit, which owns and deletes it.
    HeadMessageEdit->setValidator(new THeadMessageValidator(HeadMessageEdit));
    AddTextField(grid, row++, 2, QStringLiteral("HeadMessage"), ParameterFields::HeadMessageKey() + u':',
                 HeadMessageEdit);
    PrintHeadMessageBox = new QCheckBox(ParameterFields::PrintHeadMessageKey(), panel);
    PrintHeadMessageBox->setObjectName(QStringLiteral("PrintHeadMessageBox"));
    // The print box sits in a control column without a label, lining up with the fields above it.
    grid->addWidget(PrintHeadMessageBox, row++, 3);
    grid->setRowStretch(row, 1);
    // Column 3 gets the spare width, so the long right-hand items and the text fields can grow.
    grid->setColumnStretch(3, 1);
    return panel;
}

void TfrmPara::AddSelection(QGridLayout *grid, int row, int column, S id)
{
    // The items come in the field's own order, so a combo index is the selection value that Values
    // and SetValues exchange.
    const TSelectionField &field = ParameterFields::Selection(id);
    const TFieldName name = SelectionName(id);
    // The grid is installed on the field panel, so this is the panel.
    QWidget *parent = grid->parentWidget();
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name.Name) + QStringLiteral("Box"));
    box->addItems(field.Items);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents); // the longest item shows whole
    grid->addWidget(NewLabel(parent, QString::fromLatin1(name.Name), LabelText(field.Key, name.Label)), row,
                    column);
    grid->addWidget(box, row, column + 1);
    // Registered here so Values, SetValues and ConnectRules find the box by id.
    selectionBoxes[id] = box;
}

void TfrmPara::AddNumber(QGridLayout *grid, int row, int column, N id, bool readOnly)
{
    const TNumberField &field = ParameterFields::Number(id);
    const TFieldName name = NumberName(id);
    QWidget *parent = grid->parentWidget();
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name.Name) + QStringLiteral("Edit"));
    edit->setReadOnly(readOnly);
    if (id == N::AlarmVoltage || id == N::ShutdownVoltage)
        edit->setToolTip(QStringLiteral("电压单位(0.1伏特)"));
    grid->addWidget(NewLabel(parent, QString::fromLatin1(name.Name), LabelText(field.Key, name.Label)), row,
                    column);
    grid->addWidget(edit, row, column + 1);
    // Registered by id; NumberLeft and ConnectRules look edits up here, and numberEdits.at throws
    // for an id never added.
    numberEdits[id] = edit;
}

void TfrmPara::AddTextField(QGridLayout *grid, int row, int column, const QString &name, const QString &label,
                            QLineEdit *edit)
{
    // The caller creates and configures the edit; this only names and places it, e.g.
    // MachineNumberEdit beside MachineNumberLabel.
    edit->setObjectName(name + QStringLiteral("Edit"));
    grid->addWidget(NewLabel(grid->parentWidget(), name, label), row, column);
    grid->addWidget(edit, row, column + 1);
}

QWidget *TfrmPara::CreateButtons()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("ButtonPanel"));
    auto *row = new QHBoxLayout(panel);
    // Stretches on both sides centre the four buttons.
    row->addStretch(1);
    auto button = [panel, row](const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromLatin1(caption), panel);
        b->setObjectName(QString::fromLatin1(name));
        // Not auto-default, so Enter in a field does not press Open or any other button.
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    OpenBtn = button("OpenBtn", "Open");
    SaveBtn = button("SaveBtn", "Save");
    DownLoadBtn = button("DownLoadBtn", "DownLoad");
    UploadBtn = button("UploadBtn", "Upload");
    row->addStretch(1);
    return panel;
}
