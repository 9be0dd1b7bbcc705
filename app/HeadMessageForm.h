#pragma once
// The head message window "HeadMessage": the print switch and the 30-byte head message, sent to
// the scale and read back on their own. The values live in the window while the program runs;
// no file holds them.

#include <QDialog>

class IProgressSink;
class QCheckBox;
class QLineEdit;
class QPushButton;
class TSLXBusComm;

class TfrmHeadMessage : public QDialog {
    Q_OBJECT
public:
    /// link and progress may be null: the transfers then do nothing.
    TfrmHeadMessage(TSLXBusComm *link, IProgressSink *progress, QWidget *parent = nullptr);

    void DownLoadBtnClick();
    void UploadBtnClick();

private:
    void CreateLayout();
    bool MayTransfer() const;
    void SetButtonsEnabled(bool enabled);

    TSLXBusComm *link;
    IProgressSink *progress;
    QCheckBox *PrintCheckBox = nullptr;
    QLineEdit *HeadMessageEdit = nullptr;
    QPushButton *DownLoadBtn = nullptr, *UploadBtn = nullptr;
};
