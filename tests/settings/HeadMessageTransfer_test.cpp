// The head message window's transfers against the simulator: writes and their addresses, the
// package numbers, the reads and their edges, errors and Cancel.

#include "SettingsSimTest.h"
#include "settings/HeadMessageTransfer.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

namespace Map = ScaleMemoryMap;

// Adds to the simulator fixture the two values an upload fills in; print and text start as true
// and "kept" so a test can see whether Upload changed them.
class HeadMessageTransferTest : public SettingsSimTest {
protected:
    TTransferOutcome Download(bool print, const QString &text)
    {
        return DownloadHeadMessage(link, *progress, print, text);
    }
    // Upload passes print and text for UploadHeadMessage to write into; the test cases later check
    // them after the call.
    TTransferOutcome Upload() { return UploadHeadMessage(link, *progress, print, text); }

    bool print = true;
    QString text = QStringLiteral("kept");
};

TEST_F(HeadMessageTransferTest, FiveBytesWithPrintingOn)
{
    ASSERT_EQ(Download(true, QStringLiteral("Hello")), TTransferOutcome::Done);
    const QStringList frames = FramesHex();
    // One connect, no identification read.
    EXPECT_EQ(frames.mid(0, 2), (QStringList{"44", "1100000000ef"}));
    const QStringList writes = WritesHex();
    ASSERT_EQ(writes.size(), 7);
    // Each write's address and data: the flag at 0x0020, 'H' 'e' 'l' 'l' 'o' at 0x0021 to 0x0025,
    // then a 0 terminator at 0x0026.
    const char *expected[] = {"002001ab", "00210148", "00220165", "0023016c",
                              "0024016c", "0025016f", "00260100"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(writes.at(i).mid(4, 8), expected[i]) << i;
    EXPECT_EQ(frames.last(), "3300000000cd");
    // Connect and start, the 7 writes, and the disconnect frame.
    EXPECT_EQ(frames.size(), 2 + 7 + 1);
    // The progress total is 30 packages for this 5-byte text, and the last reported package still
    // reaches 30.
    EXPECT_EQ(progress->TotalPackages, 30);
    EXPECT_EQ(progress->Packages.back(), 30);
    EXPECT_EQ(progress->Statuses, (QStringList{"Connect...", "Download Parameter...", "Disconnect..."}));
    EXPECT_FALSE(progress->Visible);
}

TEST_F(HeadMessageTransferTest, ThirtyBytesAndChineseAreWrittenWhole)
{
    // Four Chinese characters make 8 GBK bytes; 22 'x' bring the text to 30 bytes, so 31 writes
    // (flag plus 30 characters) and no terminator.
    ASSERT_EQ(Download(true, QStringLiteral("欢迎光临") + QString(22, u'x')), TTransferOutcome::Done);
    const QStringList writes = WritesHex();
    ASSERT_EQ(writes.size(), 31);
    EXPECT_EQ(writes.at(1).mid(4, 8), "002101bb"); // 欢 is BB B6 in GBK
    // The 30th byte lands at 0x3e = 0x20 + 30 and holds 'x'.
    EXPECT_EQ(writes.last().mid(4, 8), "003e0178");
    EXPECT_EQ(sim->PeekBlock(Map::HeadMessageRam, Map::HeadMessageEeprom + 1, 2), Bytes("bbb6"));
}

TEST_F(HeadMessageTransferTest, PrintingOffWritesOneZero)
{
    ASSERT_EQ(Download(false, QStringLiteral("ignored")), TTransferOutcome::Done);
    const QStringList writes = WritesHex();
    ASSERT_EQ(writes.size(), 1);
    // With printing off only the flag is written, as 00, and the text is ignored.
    EXPECT_EQ(writes.at(0).mid(4, 8), "00200100");
}

TEST_F(HeadMessageTransferTest, PrintingOnWithoutTextSendsNothing)
{
    // Printing on with no text returns NeedsHeadMessage before any frame is sent or the progress
    // window is shown.
    EXPECT_EQ(Download(true, QString()), TTransferOutcome::NeedsHeadMessage);
    EXPECT_TRUE(FramesHex().isEmpty());
    EXPECT_EQ(progress->ShowCount, 0);
}

TEST_F(HeadMessageTransferTest, UploadEdges)
{
    struct Case {
        const char *flag;
        QByteArray stored;
        bool print;
        QString text;
        int reads;
    };
    // Cases: a leading zero gives an empty text after 2 reads; 30 bytes with no zero stop after
    // flag plus 30 reads; four GBK bytes and a zero decode to Chinese in 6 reads; flag 01 reads as
    // printing off after the flag alone and leaves text as it was.
    for (const Case &c : {Case{"ab", QByteArray(1, '\0'), true, QString(), 2},
                          Case{"ab", QByteArray(30, 'q'), true, QString(30, u'q'), 31},
                          Case{"ab", QByteArray("\xd6\xd0\xce\xc4") + '\0', true, QStringLiteral("中文"), 6},
                          Case{"01", QByteArray("abc"), false, QStringLiteral("kept"), 1}}) {
        SCOPED_TRACE(c.reads);
        sim->ClearFrames();
        Poke(Map::HeadMessageFlag, Bytes(c.flag));
        Poke(Map::HeadMessageChar(1), c.stored);
        // print starts opposite to the expected value, so the check below proves Upload set it.
        print = !c.print;
        text = QStringLiteral("kept");
        ASSERT_EQ(Upload(), TTransferOutcome::Done);
        EXPECT_EQ(print, c.print);
        EXPECT_EQ(text, c.text);
        // Frames starting 5592 are the reads; connect, start and disconnect make up the other 3.
        EXPECT_EQ(FramesHex().filter(QRegularExpression("^5592")).size(), c.reads);
        EXPECT_EQ(FramesHex().size(), 2 + c.reads + 1);
    }
}

TEST_F(HeadMessageTransferTest, ErrorsWhereTheScaleFallsSilentAndCancel)
{
    // A retry count of 1 keeps each unanswered frame from being repeated many times before the
    // transfer fails.
    link.RetryCount = 1;
    struct Case {
        bool download;
        int silentFrom;
        const char *error;
    };
    // Download frames: connect, start, flag, 'A', 0, disconnect; upload: connect, start, flag,
    // 'A', 0, disconnect.
    Poke(Map::HeadMessageFlag, Bytes("ab"));
    Poke(Map::HeadMessageChar(1), QByteArray("A") + '\0');
    // The start frame counts under "Connect..."; a silent flag read or terminator read fails as
    // "Upload Parameter..."; silence from frame 5 fails only the disconnect.
    for (const Case c :
         {Case{true, 1, "Connect...Error!"}, Case{true, 3, "Download Parameter...Error!"},
          Case{true, 5, "Disconnect...Error!"}, Case{false, 0, "Connect...Error!"},
          Case{false, 2, "Upload Parameter...Error!"}, Case{false, 4, "Upload Parameter...Error!"},
          Case{false, 5, "Disconnect...Error!"}}) {
        SCOPED_TRACE(c.silentFrom);
        sim->StopAnsweringAfter(c.silentFrom);
        // A fresh progress recorder per case, so Errors holds only this case's message.
        progress = std::make_unique<TRecordingProgress>(&link);
        text = QStringLiteral("kept");
        const TTransferOutcome outcome = c.download ? Download(true, QStringLiteral("A")) : Upload();
        EXPECT_EQ(outcome, TTransferOutcome::Failed);
        EXPECT_EQ(progress->Errors, QStringList{QString::fromLatin1(c.error)});
        if (!c.download) {
            // Only when the disconnect alone fails has the upload already read "A" into text;
            // every earlier failure leaves "kept".
            EXPECT_EQ(text, c.silentFrom == 5 ? "A" : "kept");
        }
        // -1 makes the simulator answer every frame again before the next case.
        sim->StopAnsweringAfter(-1);
    }
    progress = std::make_unique<TRecordingProgress>(&link);
    // Pressing Cancel at package 3 ends the download as Failed but records no error message.
    progress->CancelAtPackage = 3;
    EXPECT_EQ(Download(true, QStringLiteral("ABCDE")), TTransferOutcome::Failed);
    EXPECT_TRUE(progress->CancelPressed);
    EXPECT_TRUE(progress->Errors.isEmpty());
}

} // namespace
