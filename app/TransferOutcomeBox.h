#pragma once
// The message that ends a parameter or head message transfer in a window.

#include "settings/TransferOutcome.h"

class QWidget;

/// "请设置头信息" when the head message is missing; "Download Parameter OK!" or "Upload
/// Parameter OK!" when done; nothing after a failure, whose error the progress dialog showed.
void ShowTransferOutcome(QWidget *parent, TTransferOutcome outcome, bool download);
