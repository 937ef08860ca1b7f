#pragma once

#include "tests/e2e/restoran/RestoranEngine.h"
#include "tests/support/ScriptedDialogService.h"

#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <tuple>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace kasomir::test {

using Key = RestoranKey;
using e2e::RestoranEngine;

// A table bill on a device model (with the database kind the test's parameter): the whole
// engine on the restaurant database (table 3 with four order lines, 900,00), with waiter 2
// logged in. The clock stands at 5 March 2025, 14:07.
class RestoranTest : public testing::TestWithParam<std::tuple<int, DatabaseKind>> {
protected:
    void SetUp() override;
    void TearDown() override { service.verify(); }

    int model() const { return std::get<0>(GetParam()); }
    DatabaseKind kind() const { return std::get<1>(GetParam()); }
    // The models that end a bill with the information box.
    bool informs() const { return model() != 2 && model() != 3; }

    // A fresh engine on the same folder, as the program started again.
    void restart();
    // The restaurant database made again in an emptied folder, and a fresh engine on it.
    void freshStore();
    // The program killed and started again: whatever it had not yet written is lost, the
    // device keeps its state (an open receipt, its journal) and its answers in flight are lost.
    void killAndRestart();
    // The screen opens and the device answers its opening.
    void open();
    // Types the text and presses the key.
    void key(const QString& text, Key k);

    // What is left of table 3 billed whole: the books hold what the device receipted, the table
    // is empty and each of its lines is in a finished bill once (two HLEB, one pizza).
    void billTableThreeAgain(const std::string& when);

    // The device's closed receipts against the finished bills: per article (1 and 7) the
    // quantities, the day's turnover and the payments. What differs is named with `where`.
    void expectBooksAsReceipted(const std::string& where) const;
    // The day's turnover report ("UKUPAN DNEVNI PROMET") of every day from the shift's first to
    // the clock's, as the reports window prints it, against the device's closed receipts.
    void expectReportAsReceipted(const std::string& where) const;

    QVariant stored(const QString& sql, const QVariantMap& params = {}) const;
    QStringList rows(const QString& sql) const;
    double lager(const QString& sifra) const;
    // Runs a crash driver on the test's folder (the database kind, the folder, then the
    // arguments) until it has printed the word the given number of times, and kills it; the
    // database then opens cleanly.
    void killDriverAfter(const QString& driver, const QStringList& arguments, const QString& word, int times = 1);

    QTemporaryDir dir;
    ScriptedDialogService service;
    const QDateTime shiftStart{QDate(2025, 3, 5), QTime(14, 7)};
    VirtualScheduler clock{shiftStart};
    std::unique_ptr<RestoranEngine> e;
};

// A bill step after the opening that a device model executes one by one: a sale or void line,
// a payment or the end of the receipt.
bool afterOpening(int model, const QByteArray& frame);

std::string restoranCaseName(const testing::TestParamInfo<std::tuple<int, DatabaseKind>>& info);

#define KASOMIR_RESTORAN_CASES(suite, ...)                                                                           \
    INSTANTIATE_TEST_SUITE_P(Models, suite,                                                                          \
                             testing::Combine(testing::Values(__VA_ARGS__),                                          \
                                              testing::Values(DatabaseKind::Mdb, DatabaseKind::Dbf)),                \
                             restoranCaseName)

} // namespace kasomir::test
