/*
 * Compares every stored field except Taken, so backups of the same scale contents match whenever
 * they were taken.
 */
#include "backup/ScaleBackup.h"

bool TScaleBackup::SameContent(const TScaleBackup &other) const
{
    return Identification == other.Identification && PriceDecimalByte == other.PriceDecimalByte &&
           PLUs == other.PLUs && Parameters == other.Parameters && MachineNumber == other.MachineNumber &&
           HeadMessageFlag == other.HeadMessageFlag && HeadMessage == other.HeadMessage;
}
