// Language files: any bytes beside the program read as its language file, without a crash, and
// every keyed message then holds a text (the file's, or the one before).

#include "FuzzSupport.h"
#include "app/LanguageFile.h"
#include "link/MessageTable.h"

#include <QList>
#include <QWidget>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = FuzzSupport::WriteScratch(
        "kv8manager.LNG", QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    MessageTable::Instance().Reset();
    ApplyLanguageTexts(path, QList<QWidget *>());
    for (int id = 0; id < static_cast<int>(Msg::Count); ++id)
        FUZZ_CHECK(!MessageTable::Instance().Text(static_cast<Msg>(id)).isNull());
    return 0;
}
