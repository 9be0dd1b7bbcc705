#pragma once
// Stand-in for the head message window until the real one joins: it carries the window's name
// and caption, so start-up, modal showing and language files already treat it as the real one.

#include <QDialog>

class TfrmHeadMessage : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHeadMessage(QWidget *parent = nullptr);
};
