/*
 * Stands in for the windows and the reply handler that a TForm1 works with. FakeWindows answers
 * the link's queries from fields the test can set and writes its commands to one log, so a test
 * can check their order across windows. FakeReplies takes complete replies off the link through
 * takeReply() and keeps their bytes with the entry they came by.
 */
#pragma once

#include "device/link/TForm1.h"
#include "tests/support/TakingReplies.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <functional>

namespace kasomir::test {

// Bytes from hex text (blanks allowed).
inline QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// The windows and the bookkeeping as the link sees them: each call is logged.
class FakeWindows : public RetailScreenLink,
                    public RestaurantScreenLink,
                    public ArticleWindowLink,
                    public CodeListsLink,
                    public ConfigurationLink,
                    public MouseCursor,
                    public BillBookkeeping,
                    public StartWindowLink,
                    public ArticleMirrorLink {
public:
    // Writes into the log of the enclosing FakeWindows through a reference, so its entries fall in
    // call order among those of the other windows; the name prefix tells the two instances apart.
    struct Partial : PartialBillLink {
        Partial(QStringList& log, QString name) : log_(log), name_(std::move(name)) {}
        void enableListsAndEntries() override { log_.append(name_ + QStringLiteral(".enable")); }
        QStringList& log_;
        QString name_;
    };

    QStringList log;
    bool retailVisible = false;
    bool configurationShowing = false;
    int configurationCloses = 0;
    bool kasaEnabled = false;
    int entryEnabled = 0;
    int mirrorEmptied = 0;
    Partial poArtiklima{log, QStringLiteral("poArtiklima")};
    Partial poTurama{log, QStringLiteral("poTurama")};
    StartWindowState start;

    // The queries isVisible() and isShowing() leave no log entry; they only report their fields.
    bool isVisible() const override { return retailVisible; }
    void enableEntry() override
    {
        ++entryEnabled;
        log.append(QStringLiteral("retail.enable"));
    }
    void disableEntry() override { log.append(QStringLiteral("retail.disable")); }
    void focusEntry() override { log.append(QStringLiteral("retail.focus")); }
    void enableTablesAndEntry() override { log.append(QStringLiteral("restaurant.enable")); }
    void enableJobButtons(bool withSync) override
    {
        log.append(withSync ? QStringLiteral("articles.enable10") : QStringLiteral("articles.enable9"));
    }
    void enableDeviceReadButtons() override { log.append(QStringLiteral("codeLists.enable")); }
    bool isShowing() const override { return configurationShowing; }
    void close() override
    {
        // Cleared here so that isShowing() answers false from now on, as after a real close; the
        // counter still shows a second close.
        configurationShowing = false;
        ++configurationCloses;
        log.append(QStringLiteral("configuration.close"));
    }
    void enableKasa() override
    {
        kasaEnabled = true;
        log.append(QStringLiteral("start.enableKasa"));
    }
    void emptyMirror() override
    {
        ++mirrorEmptied;
        log.append(QStringLiteral("mirror.empty"));
    }
    void setHourglass() override { log.append(QStringLiteral("cursor.hourglass")); }
    void setDefault() override { log.append(QStringLiteral("cursor.default")); }
    void OsveziSto(qint32 sent, bool finished, bool whole) override
    {
        // The flags are logged as digits: sent 3, finished true and whole false give
        // "OsveziSto(3,1,0)".
        log.append(QStringLiteral("OsveziSto(%1,%2,%3)").arg(sent).arg(finished).arg(whole));
    }
    void PovuciStavku() override { log.append(QStringLiteral("PovuciStavku")); }

    // The result holds raw pointers into this object, which therefore has to outlive every use of
    // them.
    LinkWindows all()
    {
        LinkWindows w{this, this, &poArtiklima, &poTurama, this, this, this, this, this, &start};
        w.startWindow = this;
        w.mirror = this;
        return w;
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
    // Counts incomplete replies too, so it can exceed the size of taken.
    int calls = 0;
    // Calls of handle() now on the stack; maxDepth keeps the peak, and a peak above 1 means a
    // handler was entered again while it was still running.
    int depth = 0;
    int maxDepth = 0;
    // Whether every call came on the application's (GUI) thread.
    bool onGuiThread = true;
    std::function<void()> whileHandling;

    void ObradiOdgovorStampaca() override { handle(QStringLiteral("printer")); }
    void serialReply() override { handle(QStringLiteral("serial")); }

private:
    void handle(const QString& entry)
    {
        ++calls;
        // Once false it stays false, so a single call from another thread shows at the end.
        onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread();
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        // takeReply() has already emptied the receive buffer when the hook runs, so a nested call
        // from the hook cannot take the same frame twice.
        if (QByteArray frame; takeReply(link_, &frame)) {
            taken.append({entry, frame});
            if (whileHandling)
                whileHandling();
        }
        --depth;
    }
    TForm1& link_;
};

} // namespace kasomir::test
