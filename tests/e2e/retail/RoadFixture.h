#pragma once

#include "tests/e2e/retail/RetailEngine.h"
#include "tests/support/ScriptedDialogService.h"

#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <tuple>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace kasomir::test {

using Key = RetailKey;
using e2e::RetailEngine;

// A retail bill on a device (the model, with the database kind, the test's parameter): the whole engine on a demo database that holds an earlier bill 41 of this
// year and a higher bill 99 of last year, a line each. The clock stands at 5 March 2025, 14:07.
class RoadTest : public testing::TestWithParam<std::tuple<int, DatabaseKind>> {
protected:
    void SetUp() override;
    void TearDown() override { service.verify(); }

    int model() const { return std::get<0>(GetParam()); }
    DatabaseKind kind() const { return std::get<1>(GetParam()); }
    // The fiscal printer on its TCP link instead of the serial line.
    virtual bool overTcp() const { return false; }

    // A fresh engine on the same folder, as the program started again.
    void restart();
    // The program killed and started again on the same folder and device, which keeps what
    // it held (an open receipt among it).
    void killAndRestart();

    // One value as a freshly started program would read it from the database folder.
    QVariant stored(const QString& sql, const QVariantMap& params = {}) const;
    // Every row of the query, each as its values' texts joined by '|'.
    QStringList rows(const QString& sql) const;
    double lager(const QString& sifra) const;
    // Cells 1..6 of a grid line of the screen, joined by '|'.
    QString line(int row) const;
    // The lines booked for a bill of this year as "sifra|quantity|amount|storno", in order.
    QStringList billLines(int broj) const;

    // The road's lines as the cashier keys them: two loaves by code ("2", "*", "1"), milk by
    // its barcode, cheese by a weight barcode, a pizza, and the milk voided by its line number.
    void keyTheRoadLines();
    // Bill 42 of the road holds its five lines and its cheque and cash, and the stock of the
    // articles and their components is lowered by what it sold.
    void expectRoadBillBooked() const;

    // Answers the refusal box with a button, checking its text.
    void expectError(const QString& tekst, Button TDialog::*button);

    QTemporaryDir dir;
    ScriptedDialogService service;
    VirtualScheduler clock{QDateTime(QDate(2025, 3, 5), QTime(14, 7))};
    std::unique_ptr<RetailEngine> e;
};

std::string roadCaseName(const testing::TestParamInfo<std::tuple<int, DatabaseKind>>& info);

#define KASOMIR_ROAD_CASES(suite)                                                                                    \
    INSTANTIATE_TEST_SUITE_P(CashRegisters, suite,                                                                   \
                             testing::Combine(testing::Values(1, 5),                                                 \
                                              testing::Values(DatabaseKind::Mdb, DatabaseKind::Dbf)),                \
                             roadCaseName)

} // namespace kasomir::test
