/*
 * Builds the editor's field tables once, on first use, as function-local statics. Flags are (byte
 * index, bit, caption, hidden) entries; selections and numbers sit in vectors that are indexed by
 * their enum value. Because Selection and Number look up by position, each build list must follow
 * its enum's order. Flag keys are composed from the byte index and the bit, and the three
 * remaining keys are fixed literals.
 */
#include "settings/ParameterFields.h"

#include <algorithm>

namespace {

// Items "0" up to count - 1: Digits(4) gives "0", "1", "2", "3".
QStringList Digits(int count)
{
    QStringList items;
    for (int i = 0; i < count; ++i)
        items << QString::number(i);
    return items;
}

// Caption of a visible placeholder bit, such as "Reserve(bit7)".
QString Reserve(int bit)
{
    return QStringLiteral("Reserve(bit%1)").arg(bit);
}

// Adds visible placeholder flags, with Hidden false, for the listed bits of one byte.
void AddReserved(std::vector<TFlagField> &flags, int byteIndex, std::initializer_list<int> bits)
{
    for (int bit : bits)
        flags.push_back({byteIndex, bit, Reserve(bit), false});
}

// Adds hidden flags. Callers pass configNumber as byteIndex + 1, so byte index 15 is captioned
// "config16".
void AddHidden(std::vector<TFlagField> &flags, int byteIndex, int configNumber,
               std::initializer_list<int> bits)
{
    for (int bit : bits)
        flags.push_back(
            {byteIndex, bit, QStringLiteral("Reserve(config%1 bit%2)").arg(configNumber).arg(bit), true});
}

// Entries are pushed by ascending byte index and, within a byte, by ascending bit. Byte index 0
// has no bit-6 flag because Pack fills that bit from the Mode selection. Byte indexes 2 and 11 to
// 14 get no flags at all.
std::vector<TFlagField> BuildFlags()
{
    std::vector<TFlagField> f;
    AddReserved(f, 0, {0, 1, 2});
    f.push_back({0, 3, QStringLiteral("启用银联功能"), false});
    f.push_back({0, 4, QStringLiteral("启用店显背光"), false});
    f.push_back({0, 5, QStringLiteral("启用客显背光"), false});
    f.push_back({0, 7, QStringLiteral("允许多次去皮"), false});
    AddReserved(f, 1, {3});
    f.push_back({1, 4, QStringLiteral("启用总价逢一进十"), false});
    f.push_back({1, 5, QStringLiteral("启用负重报警"), false});
    f.push_back({1, 6, QStringLiteral("开启打印小票功能"), false});
    f.push_back({1, 7, QStringLiteral("禁止与外接设备通讯(波兰功能)"), false});
    AddReserved(f, 3, {7});
    f.push_back({4, 2, QStringLiteral("disable tot round"), false});
    f.push_back({4, 4, QStringLiteral("disable memo tot round function"), false});
    AddReserved(f, 4, {7});
    f.push_back({5, 1, QStringLiteral("plu带计价单位"), false});
    f.push_back({5, 2, QStringLiteral("关闭6kg类型"), false});
    f.push_back({5, 3, QStringLiteral("允许单位切换"), false});
    f.push_back({5, 4, QStringLiteral("允许分度设定,允许小数点切换"), false});
    f.push_back({5, 5, QStringLiteral("有通讯"), false});
    f.push_back({5, 6, QStringLiteral("有热键"), false});
    f.push_back({5, 7, QStringLiteral("开启认证模式"), false});
    f.push_back({6, 3, QStringLiteral("有销售总额"), false});
    AddReserved(f, 6, {7});
    // Captions for bits 0..6 of byte index 7. Bit 7 is added as reserved below.
    const char *config8[] = {"enable Tai wan function",  "enable Venezuela function",
                             "enable Brazil function",   "enable iran function",
                             "enable srilanka function", "enable argentina function",
                             "enable 32kg mode"};
    // The bound 7 must match the length of config8.
    for (int bit = 0; bit < 7; ++bit)
        f.push_back({7, bit, QString::fromLatin1(config8[bit]), false});
    AddReserved(f, 7, {7});
    // The same eight unit names, in the same order, as the WeighingUnit items. Bit n of byte index
    // 8 enables unit n.
    const char *units[] = {"kg", "500g", "600g", "g", "lb", "100g", "60g", "pcs"};
    for (int bit = 0; bit < 8; ++bit)
        f.push_back({8, bit, QStringLiteral("enable ") + QString::fromLatin1(units[bit]), false});
    // Every bit of byte index 9 (Config10) is a placeholder.
    AddReserved(f, 9, {0, 1, 2, 3, 4, 5, 6, 7});
    // Hidden flags: bits 4, 5 and 7 of Config11, and bits 0, 1, 2, 6 and 7 of Config16. Bits 3..5
    // of Config16 stay visible placeholders.
    AddHidden(f, 10, 11, {4, 5, 7});
    AddHidden(f, 15, 16, {0, 1, 2});
    AddReserved(f, 15, {3, 4, 5});
    AddHidden(f, 15, 16, {6, 7});
    return f;
}

// The order must equal TSelection's order. For example, Selection(TSelection::AntiWind) reads
// element 7, "抗风等级", whose items are "0".."3".
std::vector<TSelectionField> BuildSelections()
{
    using S = TSelection;
    return {
        {S::Mode, QStringLiteral("模式"), {QStringLiteral("台湾两模式"), QStringLiteral("香港两模式")}},
        {S::BacklightLevel, QStringLiteral("背光等级"), Digits(8)},
        {S::Division,
         QStringLiteral("分度值"),
         {QStringLiteral("E=1"), QStringLiteral("E=2"), QStringLiteral("E=5"), QStringLiteral("E=10"),
          QStringLiteral("E1=2,E2=5/E1=5,E2=10")}},
        {S::DecimalPoint,
         QStringLiteral("小数点"),
         {QStringLiteral("P"), QStringLiteral("P.F"), QStringLiteral("P.PF"), QStringLiteral("P.PPF"),
          QStringLiteral("F.P"), QStringLiteral("F.PP"), QStringLiteral("F.PPP")}},
        {S::C2SendMode,
         QStringLiteral("C2 发送模式"),
         {QStringLiteral("以旧称4字节方式发送"), QStringLiteral("5字节方式发送")}},
        {S::MemoRounding,
         QStringLiteral("累计取整类型"),
         {QStringLiteral("MEMO TOT ROUND TO 0.1"), QStringLiteral("MEMO TOT ROUND TO 1.0")}},
        {S::TotalRounding,
         QStringLiteral("总价取整类型"),
         {QStringLiteral("tot round to 0.1"), QStringLiteral("tot round to 1.0")}},
        {S::AntiWind, QStringLiteral("抗风等级"), Digits(4)},
        {S::BacklightMax,
         QStringLiteral("背光最高级"),
         {QStringLiteral("最高7级"), QStringLiteral("最高3级")}},
        {S::KeyboardType,
         QStringLiteral("键盘类型"),
         {QStringLiteral("kv8e keyboard"), QStringLiteral("kv8x_brazil"), QStringLiteral("single madd"),
          QStringLiteral("国外5累加"), QStringLiteral("国内k1-k5"), QStringLiteral("argentina keyboard")}},
        {S::Password,
         QStringLiteral("密码"),
         {QStringLiteral("password 2341"), QStringLiteral("password 602")}},
        {S::Type,
         QStringLiteral("类型"),
         {QStringLiteral("外销m_m6"), QStringLiteral("内销k1-k5"), QStringLiteral("kv8e")}},
        {S::DecimalSign, QStringLiteral("小数点符号"), {QStringLiteral(","), QStringLiteral(".")}},
        {S::Capacity, QStringLiteral("重量"), {QStringLiteral("15kg"), QStringLiteral("30kg")}},
        {S::CommunicationMode,
         QStringLiteral("通讯模式"),
         {QStringLiteral("D0"), QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("D3"),
          QStringLiteral("C0"), QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C3"),
          QStringLiteral("E0"), QStringLiteral("E1"), QStringLiteral("E2"), QStringLiteral("E3"),
          QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3"), QStringLiteral("P4"),
          QStringLiteral("P5"), QStringLiteral("P6")}},
        {S::WeighingUnit,
         QStringLiteral("记重单位"),
         {QStringLiteral("kg"), QStringLiteral("500g"), QStringLiteral("600g"), QStringLiteral("g"),
          QStringLiteral("lb"), QStringLiteral("100g"), QStringLiteral("60g"), QStringLiteral("pcs")}},
    };
}

// Each entry is {id, key, minimum, maximum, default}, in TNumber order. GravityCompensation, for
// example, spans -256..256 and defaults to 128.
std::vector<TNumberField> BuildNumbers()
{
    using N = TNumber;
    return {
        {N::BacklightTime, QStringLiteral("背光时间"), 2, 200, 2},
        {N::LowBattery, QStringLiteral("低电报警值"), 0, 255, 33},
        {N::AlarmVoltage, QStringLiteral("报警电压"), 29, 255, 31},
        {N::ShutdownVoltage, QStringLiteral("关机电压"), 28, 255, 29},
        {N::GravityCompensation, QStringLiteral("重力补偿值"), -256, 256, 128},
        {N::GravityA, QStringLiteral("重力调整值a"), 0, 255, 64},
        {N::GravityB, QStringLiteral("重力调整值b"), 0, 255, 64},
        {N::SleepTime, QStringLiteral("自动休眠时间"), 4, 200, 5},
    };
}

} // namespace

namespace ParameterFields {

const std::vector<TFlagField> &Flags()
{
    // Built on the first call only; later calls return the same vector.
    static const std::vector<TFlagField> flags = BuildFlags();
    return flags;
}

QString FlagKey(int byteIndex, int bit)
{
    // The bit is a single digit, so the last character is always the bit: (10, 7) gives "Flag107"
    // and (1, 7) gives "Flag17".
    return QStringLiteral("Flag%1%2").arg(byteIndex).arg(bit);
}

bool FlagExists(int byteIndex, int bit)
{
    // A linear search of the flag table on every call.
    return std::any_of(Flags().begin(), Flags().end(),
                       [=](const TFlagField &f) { return f.ByteIndex == byteIndex && f.Bit == bit; });
}

const TSelectionField &Selection(TSelection id)
{
    static const std::vector<TSelectionField> fields = BuildSelections();
    // at() throws std::out_of_range for TSelection::Count or any value beyond it.
    return fields.at(static_cast<std::size_t>(id));
}

const TNumberField &Number(TNumber id)
{
    static const std::vector<TNumberField> fields = BuildNumbers();
    // at() throws std::out_of_range for TNumber::Count.
    return fields.at(static_cast<std::size_t>(id));
}

QString MachineNumberKey()
{
    return QStringLiteral("机号");
}

QString PrintHeadMessageKey()
{
    return QStringLiteral("打印头信息");
}

QString HeadMessageKey()
{
    return QStringLiteral("头信息");
}

} // namespace ParameterFields
