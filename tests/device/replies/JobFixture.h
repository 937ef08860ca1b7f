#pragma once

#include "device/replies/ArticleJobs.h"
#include "device/replies/TableReads.h"
#include "tests/device/link/LinkFixture.h"
#include "tests/device/replies/BillFixture.h"

#include <QList>
#include <QStringList>

namespace kasomir::test {

// The article window, the code lists' read buttons and the link window's label as the jobs
// reach them: what they were last shown, and the log of calls besides.
struct JobWindows : ArticleJobView, CodeListsReadButtons, LinkLabel {
    QStringList lblCount;  // every text LblCount was given, in order
    int gridRefreshes = 0;
    QString labela = QStringLiteral("-");
    bool operatorRead = false;
    bool taxRateRead = false;
    int operatorReadToggles = 0;

    void setLblCount(const QString& text) override { lblCount.append(text); }
    void refreshGrid() override { ++gridRefreshes; }
    void setOperatorReadEnabled(bool enabled) override
    {
        operatorRead = enabled;
        ++operatorReadToggles;
    }
    void setTaxRateReadEnabled(bool enabled) override { taxRateRead = enabled; }
    void setLabela(const QString& text) override { labela = text; }
};

// A device job on a cash register: the bill set-up (link, simulator, demo database, mirror
// with articles 1 and 7) with the table reads and the article jobs connected. The test sets
// the job flags and sends the first command as the window that starts the job does.
class JobTest : public BillTest {
protected:
    void SetUp() override;

    // The highest device article number of the model.
    int top() const { return model() == 5 ? 11999 : 3999; }
    // Runs the first command and the clock on until the device stops being asked.
    void start(const std::function<void()>& first);
    // The article window's start of the emptying job: the test article written under number 0.
    void beginEmptying(const QString& testArticleName);
    // The requests written since the job started, parsed.
    struct Request {
        quint8 command;
        QByteArray data;
    };
    QList<Request> requests() const;
    // The article numbers of those requests.
    QList<int> numbers() const;
    // The mirror's rows as "SIFRA|KSIFRA|BARKOD|NAZIV|CENA|PORESKA_GRUPA".
    QStringList mirrorRows() const;
    // The same of the mirror file as a freshly started program reads it.
    QStringList savedRows() const;
    // How often the article window's job buttons were enabled.
    int buttonsEnabled() const { return int(windows.log.count(QStringLiteral("articles.enable9"))); }

    JobWindows view;
    TableReads tables{link, dm};
    ArticleJobs jobs{link, mirror, ArticleMirrorFile(dir.path())};
    int firstWrite = 0;
};

} // namespace kasomir::test
