/*
 * Lets the configuration tests run a real TFrmKonf with its surroundings replaced by doubles.
 * Messages and questions go to the ScriptedDialogService, while work on ports, database and link
 * goes to FakeKonfEnvironment, which adds one entry to log for each call and returns the answer
 * the test stored beforehand. What the window saves lands in a temporary folder that goes away
 * with the fixture.
 */
#pragma once

#include "settings/KonfEnvironment.h"
#include "settings/TFrmKonf.h"
#include "tests/support/ScriptedDialogService.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kasomir {

// The world outside the configuration window: it logs every call in order and answers as
// the test set it.
class FakeKonfEnvironment : public KonfEnvironment {
public:
    QStringList log;
    bool baza = true;
    Veza portKase{true, {}};
    Veza tcp{true, {}};
    Veza citac{true, {}};
    Veza terminal{true, {}};
    // The record most recently handed to kopirajULink, held by value so that it can be compared
    // after the OK has finished.
    SetKonfiguracija kopija;

    void ponistiPocetnuProveru() override { log << QStringLiteral("ponisti"); }
    void kopirajULink(const SetKonfiguracija& r) override
    {
        kopija = r;
        log << QStringLiteral("link");
    }
    bool OtvoriBazu(qint32 tip, const QString& putanja) override
    {
        log << QStringLiteral("baza %1 %2").arg(tip).arg(putanja);
        return baza;
    }
    Veza otvoriPortKase() override { log << QStringLiteral("port"); return portKase; }
    Veza ponovoPoveziTcp(const QString& adresa) override { log << QStringLiteral("tcp ") + adresa; return tcp; }
    Veza otvoriPortCitaca() override { log << QStringLiteral("citac"); return citac; }
    Veza otvoriPortTerminala() override { log << QStringLiteral("terminal"); return terminal; }
    void PocetnaProvera() override { log << QStringLiteral("provera"); }
};

// A configuration window over a temporary program folder, with valid entries.
class KonfFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedDialogService service;
    Dialogs dialogs{service, [] { return 1; }};
    FakeKonfEnvironment env;
    SetKonfiguracija record;
    // Members are built in declaration order, so this must stay below the folder, the dialogs, the
    // environment and the record it is constructed from.
    TFrmKonf frm{record, dir.path(), dialogs, env};

    void SetUp() override
    {
        // Gives OK entries it accepts, so a test spoils only what it is about. The database folder
        // need not exist, because the fake only logs its path.
        frm.EdtBroj.setText(QStringLiteral("000123"));
        frm.EdtBaza.setText(dir.path() + QStringLiteral("/baza/"));
        frm.reVlasnik.setText(QStringLiteral("Prodavnica\nMesto"));
    }

    // The next DialogMain or Dialog is answered with its first button.
    void expectDialogMain() { service.expect(QStringLiteral("TDialogMain"), ScriptedDialogService::press(&TDialogMain::Button1)); }
    void expectDialog() { service.expect(QStringLiteral("TDialog"), ScriptedDialogService::press(&TDialog::Button1)); }

    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    QByteArray read(const char* name) const { return testfiles::readFile(path(name)); }
    bool exists(const char* name) const { return QFile::exists(path(name)); }
};

} // namespace kasomir
