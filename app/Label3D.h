#pragma once
// A caption drawn with a light edge above-left and a shadow below-right, so it looks raised.

#include <QLabel>

class TLabel3D : public QLabel {
    Q_OBJECT
public:
    explicit TLabel3D(const QString &text, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
