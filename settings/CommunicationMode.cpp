/*
 * Maps between the eighteen items and the flag byte in both directions. FlagsOf looks up Encoding
 * by index; Derive scans Rules and keeps the last rule whose bits are all set. The rules run from
 * fewer required bits to more, so a rule needing a superset of another's bits overrides it.
 */
#include "settings/CommunicationMode.h"

#include <array>

namespace {

// Bits of a flag set, in the order of HiddenFlags.
constexpr std::uint8_t F157 = 0x80, F156 = 0x40, F152 = 0x20, F151 = 0x10, F150 = 0x08, F107 = 0x04,
                       F105 = 0x02, F104 = 0x01;

// "D0" .. "P6".
constexpr std::array<std::uint8_t, CommunicationMode::ItemCount> Encoding = {
    F150 | F107,
    F150 | F107 | F104,
    F150 | F107 | F105,
    F150 | F107 | F105 | F104,
    F150,
    F150 | F104,
    F150 | F105,
    F150 | F105 | F104,
    F157 | F150,
    F157 | F150 | F104,
    F157 | F150 | F105,
    F157 | F150 | F105 | F104,
    F157 | F156 | F150,
    F157 | F156 | F151,
    F157 | F156 | F151 | F150,
    F157 | F156 | F152,
    F157 | F156 | F152 | F150,
    F157 | F156 | F152 | F151,
};

// The item order matches Encoding, so each enum value is also the index FlagsOf takes.
enum Item { D0, D1, D2, D3, C0, C1, C2, C3, E0, E1, E2, E3, P1, P2, P3, P4, P5, P6 };

struct Rule {
    std::uint8_t Needs;
    Item Selects;
};

// Applied in order; a later match overrides an earlier one.
constexpr Rule Rules[] = {
    {F150, C0},
    {F150 | F104, C1},
    {F150 | F105, C2},
    {F150 | F107, D0},
    {F157 | F150, E0},
    {F150 | F105 | F104, C3},
    {F150 | F107 | F104, D1},
    {F150 | F107 | F105, D2},
    {F157 | F150 | F104, E1},
    {F157 | F150 | F105, E2},
    {F157 | F156 | F150, P1},
    {F157 | F156 | F151, P2},
    {F157 | F156 | F152, P4},
    {F150 | F107 | F105 | F104, D3},
    {F157 | F150 | F105 | F104, E3},
    {F157 | F156 | F151 | F150, P3},
    {F157 | F156 | F152 | F150, P5},
    {F157 | F156 | F152 | F151, P6},
};

} // namespace

namespace CommunicationMode {

std::uint8_t FlagsOf(int item)
{
    // at() throws std::out_of_range for an item outside 0..17.
    return Encoding.at(static_cast<std::size_t>(item));
}

int Derive(std::uint8_t flags)
{
    int item = -1;
    for (const Rule &rule : Rules)
        if ((flags & rule.Needs) == rule.Needs)
            item = rule.Selects;
    // Flags that no rule fully covers give -1; flags 0 is one such case.
    return item;
}

} // namespace CommunicationMode
