/*
 * Accepts only head message text that encodes within the byte limit, and trims pasted text that is
 * too long.
 */
#include "app/HeadMessageValidator.h"

#include "settings/HeadMessageText.h"

QValidator::State THeadMessageValidator::validate(QString &input, int &pos) const
{
    Q_UNUSED(pos);
    if (!HeadMessageText::CanEncode(input))
        return Invalid;
    // Intermediate is never returned, so a character that does not fit is refused at once. For
    // example, with two-byte characters and a limit of 30, 15 characters fit and a 16th is
    // refused.
    return HeadMessageText::ByteLength(input) <= HeadMessageText::MaxBytes ? Acceptable : Invalid;
}

void THeadMessageValidator::fixup(QString &input) const
{
    // Qt calls fixup for input that is not Acceptable, so an over-long paste keeps the characters
    // that fit whole.
    input = HeadMessageText::FitWhole(input);
}
