#pragma once
// How a parameter or head message transfer ended.

#include <cstdint>

enum class TTransferOutcome : std::uint8_t {
    Done,             ///< everything sent or read; the progress is closed
    Failed,           ///< a step failed (its error shown) or the operator cancelled
    NeedsHeadMessage, ///< printing is on but the head message is empty: nothing was sent
};
