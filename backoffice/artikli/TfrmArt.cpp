/*
 * Turns the window's buttons into device jobs and file transfers over one shared mirror. A job
 * start locks the buttons and the grid, sets its flags and stepIndex in the link, and sends the
 * first command; the answers go on from there and unlock the window through enableJobButtons. For
 * that reason flags, step and cursor are set before the command goes out. File transfers finish
 * within their click.
 */
#include "backoffice/artikli/TfrmArt.h"

#include "backoffice/artikli/ArtbonFile.h"
#include "core/FileLimits.h"
#include "core/SilentAbort.h"
#include "device/Frames.h"
#include "device/link/TForm1.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

namespace kasomir {

namespace {

// The highest article number the device of the model holds.
qint32 lastNumber(int model)
{
    // An unknown model gives -1, below every article number from 0 up, so writeFirstRow sends no
    // such article for it.
    switch (model) {
    case 1: return 3999;
    case 2:
    case 3: return 3000;
    case 4: return 60000;
    case 5: return 11999;
    default: return -1;
    }
}

const QString testArticle = QStringLiteral("ТЕСТ АРТИКАЛ 1");
constexpr int MirastTestNameLength = 18;

} // namespace

// DBGrid1 is declared before mirror_ and so is constructed first; it takes the parameter, since
// the member reference is not bound yet.
TfrmArt::TfrmArt(TForm1& link, ArticleMirror& setArtikli, const QString& folder)
    : DBGrid1(setArtikli), link_(link), mirror_(setArtikli), file_(folder), folder_(folder)
{
    random = [](int bound) { return int(QRandomGenerator::global()->bounded(bound)); };
    DBGrid1.refused = [this](const QString& why) { link_.dialogs.service.error(why); };

    const auto on = [this](Button& b, void (TfrmArt::*handler)()) {
        connect(&b, &Button::clicked, this, [this, handler] { runEvent([this, handler] { (this->*handler)(); }); });
    };
    on(BtnPromeni, &TfrmArt::BtnPromeniClick);
    on(BtnPonisti, &TfrmArt::BtnPonistiClick);
    on(BtnWrite, &TfrmArt::BtnWriteClick);
    on(BtnKasaRead, &TfrmArt::BtnKasaReadClick);
    on(BtnKasaWrite, &TfrmArt::BtnKasaWriteClick);
    on(BtnKWriteAll, &TfrmArt::BtnKWriteAllClick);
    on(BtnKEmpty, &TfrmArt::BtnKEmptyClick);
    on(BtnFileWrite, &TfrmArt::BtnFileWriteClick);
    on(BtnFileRead, &TfrmArt::BtnFileReadClick);
    on(BtnSync, &TfrmArt::BtnSyncClick);

    // The targets need no test for an empty mirror: with count() 0, next and last ask for row -1,
    // which setCurrentRow ignores. With five rows and the cursor past the end at 5, next gives
    // min(4, 6) and lands on the last row.
    connect(&NavFirst, &Button::clicked, this, [this] { DBGrid1.setCurrentRow(0); });
    connect(&NavPrior, &Button::clicked, this, [this] { DBGrid1.setCurrentRow(qMax(0, DBGrid1.currentRow() - 1)); });
    connect(&NavNext, &Button::clicked, this,
            [this] { DBGrid1.setCurrentRow(qMin(mirror_.count() - 1, DBGrid1.currentRow() + 1)); });
    connect(&NavLast, &Button::clicked, this, [this] { DBGrid1.setCurrentRow(mirror_.count() - 1); });
}

QList<Button*> TfrmArt::tenButtons()
{
    return {&BtnPromeni,  &BtnPonisti, &BtnWrite,     &BtnKasaRead,  &BtnKasaWrite,
            &BtnKWriteAll, &BtnKEmpty, &BtnFileWrite, &BtnFileRead, &BtnSync};
}

void TfrmArt::FormActivate()
{
    link_.articleWindowClosed = 0;
    enableJobButtons(true);
    link_.writeTableJob = 0;
    link_.writeAllJob = 0;
    link_.emptyDeviceJob = 0;
    link_.readAllJob = 0;
    link_.verifyTestArticle = 0;
    DBGrid1.refresh();
}

void TfrmArt::FormClose()
{
    link_.articleWindowClosed = 1;
    saveMirror();
}

// Without withSync the synchronisation button keeps the state it has, which after startJob is
// disabled.
void TfrmArt::enableJobButtons(bool withSync)
{
    for (Button* b : tenButtons())
        if (b != &BtnSync || withSync)
            b->setEnabled(true);
    DBGrid1.setEditable(true);
}

void TfrmArt::emptyMirror()
{
    mirror_.clear();
    DBGrid1.refresh();
}

void TfrmArt::insertRow() { DBGrid1.insertRow(link_.ModelKase); }

void TfrmArt::deleteRow()
{
    if (!DBGrid1.editable() || mirror_.eof())
        return;
    if (link_.dialogs.service.question(QStringLiteral("Potvrda"), QStringLiteral("Obrisati zapis?")))
        DBGrid1.deleteCurrentRow();
}

void TfrmArt::saveMirror()
{
    if (const QString failed = file_.save(mirror_); !failed.isEmpty())
        link_.dialogs.service.error(failed);
}

void TfrmArt::closeWindow()
{
    // The dialog answers close() with done, which does not come back to FormClose, so the saving
    // has to happen here first.
    FormClose();
    close();
}

void TfrmArt::BtnPromeniClick() { closeWindow(); }

void TfrmArt::BtnPonistiClick()
{
    if (!file_.exists())
        return;
    // Cancelling loads the last saved file over the mirror, so the save in closeWindow writes
    // those rows back. "Upis" therefore moves the state that cancelling returns to. A failed load
    // keeps the window open.
    const ArticleMirrorFile::Rezultat loaded = file_.load(mirror_);
    if (loaded.ishod != ArticleMirrorFile::Ishod::Ucitano) {
        link_.dialogs.service.error(loaded.error);
        return;
    }
    DBGrid1.refresh();
    closeWindow();
}

void TfrmArt::BtnWriteClick()
{
    saveMirror();
    emit gridFocusRequested();
}

void TfrmArt::startJob(const std::function<void()>& start)
{
    // The lock comes before the start because a start can end its job at once, as writeFirstRow
    // does, and unlock the window; locking afterwards would leave it disabled with no job running.
    // After a good start the lock stays on.
    for (Button* b : tenButtons())
        b->setEnabled(false);
    // The jobs walk the mirror's cursor: the grid takes no edits until the job ends.
    DBGrid1.setEditable(false);
    if (runEvent(start))
        return;
    // Which flag the failed start had set is not known here, so all are cleared to leave no
    // half-started job behind.
    link_.writeTableJob = 0;
    link_.writeAllJob = 0;
    link_.emptyDeviceJob = 0;
    link_.readAllJob = 0;
    link_.verifyTestArticle = 0;
    link_.fillEmptySlots = 0;
    endJobAtOnce();
}

void TfrmArt::endJobAtOnce()
{
    if (link_.windows.cursor)
        link_.windows.cursor->setDefault();
    enableJobButtons(true);
}

void TfrmArt::enterProgramming() { link_.writeComPort(QByteArray::fromHex("5f000202110d")); }

void TfrmArt::writeFirstRow()
{
    // Needs the cursor on the first row. Rows stand in SIFRA order, so when the first is over the
    // limit, as 3001 is for model 2, no later row fits either and the job has nothing to write.
    if (!mirror_.isEmpty() && mirror_.current().SIFRA <= lastNumber(link_.ModelKase)) {
        const MirrorRow& row = mirror_.current();
        link_.UpisArtikla(row.SIFRA, row.NAZIV, row.CENA, row.PORESKA_GRUPA, row.BARKOD);
        return;
    }
    link_.writeTableJob = 0;
    link_.writeAllJob = 0;
    link_.fillEmptySlots = 0;
    endJobAtOnce();
}

void TfrmArt::BtnKasaReadClick()
{
    startJob([this] {
        link_.readAllJob = 1;
        link_.stepIndex = 0;
        // The old rows go before the first request, so the answers fill an empty mirror; nothing
        // here restores them if the reading breaks off.
        emptyMirror();
        switch (link_.ModelKase) {
        case 1:
        case 5: link_.CitanjeArtikla(0); break;
        case 2:
            if (link_.programmingMode)
                link_.CitanjeArtikla(link_.stepIndex + 1);
            else
                enterProgramming();
            break;
        case 3: link_.PrijavaZaArtikle(); break;
        case 4:
            link_.stepIndex = 1;
            link_.CitanjeArtikla(1);
            break;
        default: break;
        }
    });
}

void TfrmArt::BtnKasaWriteClick() { startWriteJob(false); }

void TfrmArt::BtnKWriteAllClick() { startWriteJob(true); }

void TfrmArt::startWriteJob(bool all)
{
    startJob([this, all] {
        if (link_.windows.cursor)
            link_.windows.cursor->setHourglass();
        (all ? link_.writeAllJob : link_.writeTableJob) = 1;
        link_.fillEmptySlots = 0;
        link_.stepIndex = 0;
        mirror_.first();
        // first() moves the cursor without a signal from the grid, so the refresh brings the
        // selection to the first row.
        DBGrid1.refresh();
        switch (link_.ModelKase) {
        case 4:
            link_.stepIndex = 1;
            writeFirstRow();
            break;
        case 2:
            // Writing the table counts its rows from 1, writing all from the first row's number.
            if (!all)
                link_.stepIndex = 1;
            if (link_.programmingMode)
                writeFirstRow();
            else
                enterProgramming();
            break;
        case 3:
            if (!all)
                link_.stepIndex = 1;
            link_.PrijavaZaArtikle();
            break;
        default: writeFirstRow(); break;
        }
    });
}

void TfrmArt::BtnKEmptyClick()
{
    startJob([this] {
        link_.stepIndex = 0;
        link_.emptyDeviceJob = 1;
        switch (link_.ModelKase) {
        case 4:
            link_.stepIndex = 1;
            link_.IsprazniStampac(1, 60000);
            break;
        case 1:
        case 5:
            link_.verifyTestArticle = 1;
            // The name is kept in the link as well as sent, since it is random and could not be
            // worked out again later.
            link_.testArticleName = randomName(link_.DuzinaNaziva);
            mirror_.first();
            link_.UpisArtikla(0, link_.testArticleName, 0, 0, QStringLiteral(" "));
            break;
        case 2:
            link_.stepIndex = 1;
            // The mirror is walked from its first row, so that a job given up half-way leaves
            // only the rows the device still holds.
            mirror_.first();
            if (link_.programmingMode)
                link_.UpisArtikla(1, testArticle, 0, 0, QString());
            else
                enterProgramming();
            break;
        case 3:
            link_.verifyTestArticle = 1;
            link_.testArticleName = randomName(MirastTestNameLength);
            mirror_.first();
            link_.PrijavaZaArtikle();
            break;
        default: break;
        }
    });
}

void TfrmArt::BtnSyncClick()
{
    startJob([this] {
        link_.stepIndex = 1;
        if (link_.windows.cursor)
            link_.windows.cursor->setHourglass();
        link_.DatumVreme();
    });
}

QString TfrmArt::randomName(int length) const
{
    QString name;
    // random(25) gives 0 to 24, so the letters run from A to Y; a draw of 3 adds D. A length of 0
    // gives an empty name.
    for (int i = 0; i < length; ++i)
        name += QChar(u'A' + random(25));
    return name;
}

QString TfrmArt::fileFilter() const { return QStringLiteral("TXT fajlovi (*.txt);;Svi fajlovi (*.*)"); }

QString TfrmArt::defaultFilePath() const
{
    return QDir(folder_).filePath(ArtbonFile::defaultName(link_.FabrickiBroj));
}

void TfrmArt::BtnFileWriteClick()
{
    QString path = link_.dialogs.service.saveFileName(QStringLiteral("Upis u fajl"), defaultFilePath(), fileFilter());
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".TXT");
    // Checked before the file is opened, because Truncate would already have emptied an existing
    // file.
    if (const QString refused = ArtbonFile::writeRefusal(mirror_, link_.ModelKase, link_.DuzinaNaziva);
        !refused.isEmpty()) {
        link_.dialogs.service.error(refused);
        return;
    }
    QFile file(path);
    const QByteArray text = ArtbonFile::text(mirror_, link_.ModelKase, link_.DuzinaNaziva);
    // A short write counts as failure, and flush pushes out the buffered bytes so that a full disk
    // shows here and not unseen in close.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size() || !file.flush()) {
        link_.dialogs.service.error(QStringLiteral("Fajl %1 ne moze da se upise: %2").arg(path, file.errorString()));
        return;
    }
    file.close();
    link_.showDialog(QStringLiteral("Порука"), QStringLiteral("Завршен упис података.."), 0);
}

void TfrmArt::BtnFileReadClick()
{
    const QString path = link_.dialogs.service.openFileName(QStringLiteral("Citanje iz fajla"), defaultFilePath(), fileFilter());
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        link_.dialogs.service.error(QStringLiteral("Fajl %1 ne moze da se otvori: %2").arg(path, file.errorString()));
        return;
    }
    if (const QString tooLarge = fileSizeRefusal(file.size()); !tooLarge.isEmpty()) {
        link_.dialogs.service.error(QStringLiteral("Fajl %1 ne moze da se procita: %2").arg(path, tooLarge));
        return;
    }
    const QByteArray content = file.readAll();
    // readAll returns what it got without reporting failure, so the file's error state tells a
    // broken read from a short file.
    if (file.error() != QFileDevice::NoError) {
        link_.dialogs.service.error(QStringLiteral("Fajl %1 ne moze da se procita: %2").arg(path, file.errorString()));
        return;
    }
    // The field places depend on model and name length, so both must match those the file was
    // written with. The mirror is untouched until the whole content has been accepted.
    const ArtbonFile::Read read = ArtbonFile::rows(content, link_.ModelKase, link_.DuzinaNaziva);
    if (!read.error.isEmpty()) {
        link_.dialogs.service.error(read.error);
        return;
    }
    // Every row was checked: the mirror takes them all.
    (void)mirror_.replaceAll(read.rows);
    // The rows are so far only in memory: "Upis" or closing with "OK" saves them, "Otkaz" goes
    // back to the saved file.
    DBGrid1.refresh();
}

} // namespace kasomir
