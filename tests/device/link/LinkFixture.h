#pragma once

#include "core/SilentAbort.h"
#include "core/VirtualScheduler.h"
#include "device/link/MemoryTransport.h"
#include "device/link/TForm1.h"
#include "dialogs/Dialogs.h"

#include <QByteArray>
#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace kasomir::test {

inline QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// A tiny scripted dialog service: every modal window must have been expected by the test,
// which answers it with an action (click a button, deliver bytes while it shows ...).
class FakeDialogService : public DialogService {
public:
    struct Shown {
        QString window;
        QString naslov;
        QString tekst;
        int errorMode = 0;
        int infoMode = 0;
        bool stopVisible = false;
    };

    std::deque<std::function<void(ModalModel&)>> script;
    QList<Shown> shown;
    QStringList errors;
    int beeps = 0;

    void expect(std::function<void(ModalModel&)> answer) { script.push_back(std::move(answer)); }

    void showModal(ModalModel& model) override;
    void message(const QString& text) override { errors.append(QStringLiteral("message: ") + text); }
    void error(const QString& text) override { errors.append(text); }
    void information(const QString&, const QString& text) override { errors.append(QStringLiteral("info: ") + text); }
    bool question(const QString&, const QString&) override
    {
        ADD_FAILURE() << "unexpected question";
        return false;
    }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString existingFolder(const QString&, const QString&) override { return {}; }
    void beep() override { ++beeps; }
};

// The windows and the bookkeeping as the link sees them: each call is logged.
class FakeWindows : public RetailScreenLink,
                    public RestaurantScreenLink,
                    public ArticleWindowLink,
                    public CodeListsLink,
                    public ConfigurationLink,
                    public MouseCursor,
                    public BillBookkeeping {
public:
    struct Partial : PartialBillLink {
        Partial(QStringList& log, QString name) : log_(log), name_(std::move(name)) {}
        void enableListsAndEntries() override { log_.append(name_ + QStringLiteral(".enable")); }
        QStringList& log_;
        QString name_;
    };

    QStringList log;
    bool retailVisible = false;
    bool configurationShowing = false;
    Partial poArtiklima{log, QStringLiteral("poArtiklima")};
    Partial poTurama{log, QStringLiteral("poTurama")};
    StartWindowState start;

    bool isVisible() const override { return retailVisible; }
    void enableEntry() override { log.append(QStringLiteral("retail.enable")); }
    void focusEntry() override { log.append(QStringLiteral("retail.focus")); }
    void enableTablesAndEntry() override { log.append(QStringLiteral("restaurant.enable")); }
    void enableJobButtons(bool withSync) override
    {
        log.append(withSync ? QStringLiteral("articles.enable10") : QStringLiteral("articles.enable9"));
    }
    void enableDeviceReadButtons() override { log.append(QStringLiteral("codeLists.enable")); }
    bool isShowing() const override { return configurationShowing; }
    void close() override { log.append(QStringLiteral("configuration.close")); }
    void setHourglass() override { log.append(QStringLiteral("cursor.hourglass")); }
    void setDefault() override { log.append(QStringLiteral("cursor.default")); }
    void OsveziSto(qint32 sent, bool finished, bool whole) override
    {
        log.append(QStringLiteral("OsveziSto(%1,%2,%3)").arg(sent).arg(finished).arg(whole));
    }
    void PovuciStavku() override { log.append(QStringLiteral("PovuciStavku")); }

    LinkWindows all()
    {
        return {this, this, &poArtiklima, &poTurama, this, this, this, this, this, &start};
    }
};

// Reply handlers that take every complete reply as the real ones do (timer off, buffer
// emptied) and record it; the test may hook in what a handler does besides.
class FakeReplies : public ReplyHandler {
public:
    explicit FakeReplies(TForm1& link) : link_(link) {}

    struct Taken {
        QString entry;
        QByteArray frame;
    };
    QList<Taken> taken;
    int calls = 0;
    int depth = 0;
    int maxDepth = 0;
    std::function<void()> whileHandling;

    void ObradiOdgovorStampaca() override { handle(QStringLiteral("printer")); }
    void serialReply() override { handle(QStringLiteral("serial")); }

private:
    void handle(const QString& entry);
    TForm1& link_;
};

class LinkTest : public ::testing::Test {
protected:
    LinkTest();

    // The bytes written so far on a link, one entry per write.
    static QList<QByteArray> frames(const MemoryTransport& t);
    static QList<std::int64_t> times(const MemoryTransport& t);
    QByteArray rx() const { return QByteArray(reinterpret_cast<const char*>(link.rxFrame.data()), link.rxCount); }
    // Runs the work as one event of the program, the way its entry points do.
    bool event(const std::function<void()>& work) { return runEvent(work); }
    // The answer a test gives to the given-up bill step's dialog.
    std::function<void(ModalModel&)> choose(Button TDialog::*button);

    VirtualScheduler clock{QDateTime(QDate(2025, 3, 5), QTime(14, 7))};
    FakeDialogService service;
    TForm1* linkPtr = nullptr;
    Dialogs dialogs{service, [this] { return linkPtr ? linkPtr->ModelKase : 0; }};
    TForm1 link{clock, dialogs};
    MemoryTransport com{clock};
    MemoryTransport tcp{clock};
    FakeWindows windows;
    FakeReplies replies{link};
};

} // namespace kasomir::test
