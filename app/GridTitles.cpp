/*
 * Holds the two grids' column titles as function-local statics, with a reset that restores the
 * built-in values.
 */
#include "app/GridTitles.h"

namespace {

TGridTitles BuiltInPLU()
{
    return {QStringLiteral("No."), QStringLiteral("Unit Price"), QStringLiteral("PLU Name"),
            QStringLiteral("Unit")};
}

TGridTitles BuiltInLive()
{
    return {QStringLiteral("No."), QStringLiteral("Unit Price"), QStringLiteral("Weight"),
            QStringLiteral("Total Price")};
}

} // namespace

TGridTitles &PLUGridTitles()
{
    // Created on the first call. Callers receive a reference, so replacing an element changes what
    // every grid reads.
    static TGridTitles titles = BuiltInPLU();
    return titles;
}

TGridTitles &LiveGridTitles()
{
    static TGridTitles titles = BuiltInLive();
    return titles;
}

void ResetGridTitles()
{
    // Assigning through the references keeps any reference a caller already holds valid.
    PLUGridTitles() = BuiltInPLU();
    LiveGridTitles() = BuiltInLive();
}
