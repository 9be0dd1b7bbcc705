#pragma once
// Keeps a head message field within the scale's 30 bytes of GBK: a character that would not
// fit whole, or that GBK cannot hold, is refused as it is typed.

#include <QValidator>

class THeadMessageValidator : public QValidator {
    Q_OBJECT
public:
    explicit THeadMessageValidator(QObject *parent = nullptr) : QValidator(parent) {}

    State validate(QString &input, int &pos) const override;
    /// A pasted text that is too long keeps its first whole characters that fit.
    void fixup(QString &input) const override;
};
