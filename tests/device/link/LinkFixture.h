#pragma once

#include "core/SilentAbort.h"
#include "core/VirtualScheduler.h"
#include "device/link/MemoryTransport.h"
#include "device/link/TForm1.h"
#include "dialogs/Dialogs.h"
#include "tests/support/LinkFakes.h"
#include "tests/support/ScriptedDialogService.h"

#include <QByteArray>
#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace kasomir::test {

// A binary frame from its header and data (hex, blanks allowed): the two check bytes and
// the closing 0x0D are added.
inline QByteArray bin(const char* headerAndData)
{
    QByteArray f = QByteArray::fromHex(QByteArray(headerAndData).replace(' ', ""));
    quint8 sum = 0;
    quint8 x = 0;
    for (const char c : f) {
        sum = quint8(sum + quint8(c));
        x ^= quint8(c);
    }
    return f + char(sum) + char(x) + '\r';
}

class LinkTest : public ::testing::Test {
protected:
    LinkTest();

    // The bytes written so far on a link, one entry per write.
    static QList<QByteArray> frames(const MemoryTransport& t);
    static QList<std::int64_t> times(const MemoryTransport& t);
    QByteArray rx() const { return QByteArray(reinterpret_cast<const char*>(link.rxFrame.data()), link.rxCount); }
    // Runs the work as one event of the program, the way its entry points do.
    bool event(const std::function<void()>& work) { return runEvent(work); }
    // The answer that clicks a button of the link's message dialog.
    static ScriptedDialogService::Answer choose(Button TDialog::*button)
    {
        return ScriptedDialogService::press(button);
    }
    // The dialogs shown since the test last called markDialogs().
    QVector<ScriptedDialogService::Shown> shownSinceMark() const { return service.shown().mid(dialogMark_); }
    void markDialogs() { dialogMark_ = service.shown().size(); }

    VirtualScheduler clock{QDateTime(QDate(2025, 3, 5), QTime(14, 7))};
    ScriptedDialogService service;
    TForm1* linkPtr = nullptr;
    Dialogs dialogs{service, [this] { return linkPtr ? linkPtr->ModelKase : 0; }};
    TForm1 link{clock, dialogs};
    MemoryTransport com{clock};
    MemoryTransport tcp{clock};
    FakeWindows windows;
    FakeReplies replies{link};

private:
    qsizetype dialogMark_ = 0;
};

} // namespace kasomir::test
