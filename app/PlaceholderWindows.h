#pragma once
// Stand-ins for the parameter editor and the head message window until the real ones join:
// they carry the windows' names and captions, so start-up, modal showing and language files
// already treat them as the real windows.

#include <QDialog>

class TfrmPara : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPara(QWidget *parent = nullptr);
};

class TfrmHeadMessage : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHeadMessage(QWidget *parent = nullptr);
};
