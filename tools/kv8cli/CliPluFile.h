#pragma once
// Reading a PLU file for a command that sends or compares it unattended.

#include "plu/PLUTable.h"

#include <QString>
#include <cstdio>

/// Checks the price settings (a download would refuse them) and reads path strictly into table.
/// Throws ECliError naming config.ini's key, or the file and its line. A file of fewer than 70
/// lines is a note on err saying how many it had.
void CliReadPLUFile(const QString &path, TPLUTable &table, std::FILE *err);
