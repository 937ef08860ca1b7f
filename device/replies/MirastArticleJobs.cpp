/*
 * Each reply drives its job one step: the handler reads the frame, empties the buffer, updates the
 * mirror and sends the next command, so no loop over the articles exists. The job flags in the
 * link choose the branch, and stepIndex and the mirror's current row carry the position between
 * replies. The two protocols move differently: the text write jobs advance the mirror when a row
 * is acknowledged, the binary ones right after sending it. Text jobs finish by leaving programming
 * mode, binary ones by enabling the buttons themselves.
 */
#include "device/replies/MirastArticleJobs.h"

#include "core/Cp1251.h"
#include "device/Barcodes.h"
#include "device/DeviceCharset.h"
#include "device/Frames.h"
#include "device/link/TForm1.h"
#include "device/replies/ReplyFrames.h"

namespace kasomir {

namespace {

constexpr qint32 LastArticle = 3000;
// A name arrives as two such lines, so at most 36 bytes of it are read.
constexpr int LineBytes = 18;
constexpr int BarcodeBytes = 7;
constexpr quint8 Accepted = 0xFF;

const QString testArticle = QStringLiteral("ТЕСТ АРТИКАЛ 1");

// One name line of an article reply: up to its first 0 byte, control bytes dropped.
QByteArray nameLine(const LinkState& link, int first)
{
    QByteArray out;
    for (int i = first; i < first + LineBytes; ++i) {
        const quint8 b = replyByte(link, i);
        if (b == 0)
            break;
        if (b >= 0x20)
            out.append(char(b));
    }
    return out;
}

quint32 replyLE32(const LinkState& link, int first)
{
    // Each byte is widened to quint32 before shifting, because a top byte of 0x80 or more would
    // not fit a signed int. The lowest byte comes first: 39 30 00 00 gives 12345.
    return quint32(replyByte(link, first)) | quint32(replyByte(link, first + 1)) << 8
        | quint32(replyByte(link, first + 2)) << 16 | quint32(replyByte(link, first + 3)) << 24;
}

QString replyBarcode(const LinkState& link, int first)
{
    // Reads straight from rxFrame, so it has to run before emptyRx().
    return BCDToBarkod(QByteArrayView(reinterpret_cast<const char*>(link.rxFrame.data() + first), BarcodeBytes));
}

} // namespace

MirastArticleJobs::MirastArticleJobs(TForm1& link, ArticleMirror& mirror, ArticleMirrorFile file)
    : link_(link), mirror_(mirror), file_(std::move(file))
{
}

bool MirastArticleJobs::windowOpen() const { return !link_.articleWindowClosed; }

qint32 MirastArticleJobs::currentSifra() const
{
    // The binary write-all still needs a number to compare with LastArticle once it has passed the
    // last row.
    if (!mirror_.eof())
        return mirror_.current().SIFRA;
    return mirror_.isEmpty() ? 0 : mirror_.at(mirror_.count() - 1).SIFRA;
}

void MirastArticleJobs::start()
{
    if (link_.writeTableJob || link_.writeAllJob) {
        // The row is sent but stays current; textArticleWritten() moves past it when the device
        // confirms it.
        if (!mirror_.eof() && mirror_.current().SIFRA <= LastArticle) {
            writeRow(mirror_.current());
            return;
        }
        // Nothing to write: the job ends at once instead of keeping programming mode on.
        link_.writeTableJob = 0;
        link_.writeAllJob = 0;
        link_.fillEmptySlots = 0;
        leaveProgramming();
    } else if (link_.emptyDeviceJob) {
        // The answer to this write brings textEmptyDevice() in, which drops the mirror rows up to
        // stepIndex and empties the next number.
        link_.UpisArtikla(link_.stepIndex, QStringLiteral("ТЕСТ АРТИКАЛ1"), 0, 0, QString());
    } else {
        // In the text protocol stepIndex is one below the article being read, whereas readAll()
        // keeps it equal to the article number.
        link_.CitanjeArtikla(link_.stepIndex + 1);
    }
}

void MirastArticleJobs::textArticleRead()
{
    link_.awaitingReply = 0;
    // The high byte comes first here: 01 2C is article 300. The binary reply has the two bytes the
    // other way round.
    const qint32 number = qint32(replyByte(link_, 3)) << 8 | replyByte(link_, 4);
    setLblCount(QString::number(number));
    const QString name = fromCp1251(nameLine(link_, 5) + nameLine(link_, 5 + LineBytes));
    // An empty name marks an unused number, which gets no mirror row. The price is one integer in
    // hundredths: 12550 becomes 125.50.
    if (!name.isEmpty())
        addRow(number, replyBarcode(link_, 48), name, replyLE32(link_, 43) / 100.0, replyByte(link_, 47));
    ++link_.stepIndex;
    link_.emptyRx();
    // Article 3000 is requested while stepIndex is 2999; its reply raises it to 3000, which
    // exceeds 2999 and ends the job.
    if (link_.stepIndex > LastArticle - 1 || !windowOpen())
        leaveProgramming();
    else
        link_.CitanjeArtikla(link_.stepIndex + 1);
}

void MirastArticleJobs::textArticleWritten()
{
    link_.awaitingReply = 0;
    link_.emptyRx();
    if (!windowOpen()) {
        // The job stops here and programming mode stays on; the window clears the flags.
        defaultCursor();
        enableJobButtons();
    } else if (link_.writeTableJob) {
        textWriteTable();
    } else if (link_.writeAllJob) {
        textWriteAll();
    } else if (link_.emptyDeviceJob) {
        textEmptyDevice();
    }
    saveMirror();
}

void MirastArticleJobs::textWriteTable()
{
    // The reply confirms the row that is still current, so the mirror moves on only now.
    mirror_.next();
    ++link_.stepIndex;
    if (!mirror_.eof() && mirror_.current().SIFRA <= LastArticle) {
        writeRow(mirror_.current());
        return;
    }
    link_.writeTableJob = 0;
    leaveProgramming();
}

void MirastArticleJobs::textWriteAll()
{
    // Two phases: first the mirror's rows, then empty articles for the numbers after the last row.
    // Once fillEmptySlots is set, further replies go directly to the second phase.
    if (mirror_.eof() || link_.fillEmptySlots) {
        textFill();
        return;
    }
    mirror_.next();
    if (mirror_.eof()) {
        // There is at least one row here, since next() was called on a current one. With a last
        // row of 120, textFill() raises stepIndex and begins at 121.
        link_.stepIndex = mirror_.at(mirror_.count() - 1).SIFRA;
        textFill();
        return;
    }
    // A row above the device's range also means that no numbers are filled afterwards.
    if (mirror_.current().SIFRA > LastArticle) {
        textEndWriteAll();
        return;
    }
    link_.stepIndex = mirror_.current().SIFRA;
    setLblCount(QString::number(link_.stepIndex));
    writeRow(mirror_.current());
}

void MirastArticleJobs::textFill()
{
    link_.fillEmptySlots = 1;
    ++link_.stepIndex;
    // The reply to number 3000 raises stepIndex to 3001, and the job ends there.
    if (link_.stepIndex > LastArticle) {
        textEndWriteAll();
        return;
    }
    setLblCount(QString::number(link_.stepIndex));
    writeEmpty(link_.stepIndex);
}

void MirastArticleJobs::textEndWriteAll()
{
    clearWriteAll();
    leaveProgramming();
}

void MirastArticleJobs::clearWriteAll()
{
    link_.writeAllJob = 0;
    link_.fillEmptySlots = 0;
    defaultCursor();
    setLblCount({});
}

void MirastArticleJobs::textEmptyDevice()
{
    // The reply to number 5 drops the rows up to 5 and empties 6. The reply to 2999 falls through
    // to the last write below.
    if (link_.stepIndex < LastArticle - 1) {
        dropThrough(link_.stepIndex);
        ++link_.stepIndex;
        setLblCount(QString::number(link_.stepIndex));
        writeEmpty(link_.stepIndex);
        return;
    }
    setLblCount(QString::number(LastArticle));
    writeEmpty(LastArticle);
    // Cleared without waiting for the answer to number 3000, so that answer starts no further
    // write.
    link_.emptyDeviceJob = 0;
    defaultCursor();
    setLblCount({});
    // The emptied device holds the test article only; it stands as number 0 so that new
    // articles are numbered from 1 on.
    mirror_.clear();
    (void)mirror_.append({QStringLiteral("0000000000000"), 0, QString(), testArticle, 0.0, 0});
    mirror_.first();
    leaveProgramming();
}

void MirastArticleJobs::binaryArticleRead()
{
    link_.awaitingReply = 0;
    const QString name = fromCp1251(dekodiraj(nameLine(link_, 11) + nameLine(link_, 30)));
    if (link_.verifyTestArticle) {
        link_.emptyRx();
        verifyTestArticle(name);
    } else if (link_.readAllJob) {
        // The buffer is still full here: readAll() needs the number, price, tax group and barcode
        // from it and empties it afterwards.
        readAll(name);
    } else {
        link_.emptyRx();
    }
}

void MirastArticleJobs::verifyTestArticle(const QString& name)
{
    // Cleared first, so that the answer to the write below continues with the emptying in
    // emptyDevice() and not with another check.
    link_.verifyTestArticle = 0;
    // An empty test name proves nothing: an empty article reads back the same.
    if (windowOpen() && !link_.testArticleName.isEmpty() && name.trimmed() == link_.testArticleName) {
        // The answer raises this to 2, so emptying starts at article 2 while dropThrough(1) sets
        // up the mirror's test row.
        link_.stepIndex = 1;
        link_.UpisArtikla(1, testArticle, 0, 0, QString());
        return;
    }
    link_.emptyDeviceJob = 0;
    enableJobButtons();
    // The device keeps its article table until the daily report (or the window was closed
    // before the test article was read back): nothing has been emptied.
    link_.showDialog(QStringLiteral("Upozorenje!"), QStringLiteral("Morate prvo uraditi dnevni izvestaj da bi ispraznili kasu!"), 0);
}

void MirastArticleJobs::readAll(const QString& name)
{
    const qint32 number = qint32(replyByte(link_, 9)) | qint32(replyByte(link_, 10)) << 8;
    setLblCount(QString::number(number));
    if (!name.isEmpty())
        addRow(number, replyBarcode(link_, 56), name, replyLE32(link_, 51) + replyByte(link_, 55) / 100.0,
               replyByte(link_, 50));
    link_.emptyRx();
    ++link_.stepIndex;
    if (link_.windows.articleJobs)
        link_.windows.articleJobs->refreshGrid();
    // The reply to article 3000 raises stepIndex to 3001. Closing the window ends the reading
    // after the row just stored.
    if (link_.stepIndex > LastArticle || !windowOpen()) {
        link_.readAllJob = 0;
        enableJobButtons();
        return;
    }
    link_.CitanjeArtikla(link_.stepIndex);
}

void MirastArticleJobs::jobAnswered()
{
    link_.awaitingReply = 0;
    ++link_.stepIndex;
    // Taken before the buffer is emptied.
    const bool accepted = replyByte(link_, 9) == Accepted;
    link_.emptyRx();
    // A refused job command is not repeated: the job waits until the window starts it anew.
    if (!accepted)
        return;
    // For reading, this is the answer to the command before the first read, so the count starts at
    // article 1. Later replies arrive in binaryArticleRead(), and nothing was written that would
    // need saving.
    if (link_.readAllJob) {
        link_.stepIndex = 1;
        if (windowOpen())
            link_.CitanjeArtikla(1);
        return;
    }
    if (link_.writeTableJob)
        writeTable();
    else if (link_.writeAllJob)
        writeAll();
    else if (link_.emptyDeviceJob)
        emptyDevice();
    saveMirror();
}

void MirastArticleJobs::writeTable()
{
    if (!mirror_.eof() && mirror_.current().SIFRA <= LastArticle) {
        setLblCount(QString::number(link_.stepIndex));
        writeRow(mirror_.current());
        // Moved on at once, so the next answer finds the next row. stepIndex only feeds the
        // counter here; the article number comes from the row.
        mirror_.next();
        return;
    }
    defaultCursor();
    link_.writeTableJob = 0;
    enableJobButtons();
}

void MirastArticleJobs::writeAll()
{
    if (!windowOpen() || currentSifra() > LastArticle) {
        endWriteAll();
    } else if (!mirror_.eof() && !link_.fillEmptySlots) {
        // Set to the article number because the next answer raises it by one: after a last row of
        // 120 it is 121, exactly where the filling has to start.
        link_.stepIndex = mirror_.current().SIFRA;
        setLblCount(QString::number(link_.stepIndex));
        writeRow(mirror_.current());
        mirror_.next();
    } else if (link_.stepIndex > LastArticle) {
        endWriteAll();
    } else {
        link_.fillEmptySlots = 1;
        setLblCount(QString::number(link_.stepIndex));
        writeEmpty(link_.stepIndex);
    }
}

void MirastArticleJobs::endWriteAll()
{
    clearWriteAll();
    enableJobButtons();
}

void MirastArticleJobs::emptyDevice()
{
    // The check takes three exchanges before anything is emptied: the answer that makes stepIndex
    // 1 sends the test name, the one that makes it 2 reads article 1 back, and verifyTestArticle()
    // compares the two.
    if (link_.verifyTestArticle) {
        if (link_.stepIndex == 1)
            link_.UpisArtikla(1, link_.testArticleName, 0, 0, QStringLiteral(" "));
        else if (link_.stepIndex == 2)
            link_.CitanjeArtikla(1);
        return;
    }
    if (link_.stepIndex < LastArticle && windowOpen()) {
        // The answer just received confirmed the number before stepIndex, so the mirror follows
        // the device one number behind the write below.
        dropThrough(link_.stepIndex - 1);
        const QString shown = QString::number(link_.stepIndex);
        setLblCount(shown);
        setLabela(shown);
        writeEmpty(link_.stepIndex);
        return;
    }
    setLblCount(QString::number(LastArticle));
    writeEmpty(LastArticle);
    link_.emptyDeviceJob = 0;
    defaultCursor();
    setLblCount({});
    setLabela({});
    // The rows of the numbers emptied last (or not reached when the window was closed) stay
    // only where the device still holds them.
    dropThrough(windowOpen() ? LastArticle : link_.stepIndex - 1);
    enableJobButtons();
}

void MirastArticleJobs::addRow(qint32 number, const QString& barkod, const QString& name, double cena,
                               quint8 poreskaGrupa)
{
    // A non-empty text is the mirror's reason for not taking the row. It is shown, and the reading
    // goes on with the next article.
    const QString refused = mirror_.append({barkod, number, barkod, name, cena, qint16(poreskaGrupa)});
    if (!refused.isEmpty())
        link_.dialogs.service.error(refused);
}

void MirastArticleJobs::dropThrough(qint32 number)
{
    // Starts at the current row and does not go back, so rows before it are left untouched.
    while (!mirror_.eof() && mirror_.current().SIFRA <= number)
        mirror_.deleteCurrent();
    if (number == 1) {
        const int after = mirror_.position();
        // The test row is always accepted: its number and tax group are in range.
        (void)mirror_.append({QStringLiteral("0000000000000"), 1, QString(), testArticle, 1.0, 0});
        // The walk goes on at the row it was at, which now follows the test row.
        mirror_.setPosition(after + 1);
    }
}

void MirastArticleJobs::writeRow(const MirrorRow& row)
{
    link_.UpisArtikla(row.SIFRA, row.NAZIV, row.CENA, row.PORESKA_GRUPA, row.BARKOD);
}

void MirastArticleJobs::writeEmpty(qint32 number) { link_.UpisArtikla(number, {}, 0.0, 0, {}); }

// The device's answer reaches MirastReplies::programmingLeft(), which for code 2 resets the cursor
// and enables the job buttons.
void MirastArticleJobs::leaveProgramming() { link_.writeComPort(textFrame(0x10, {})); }

void MirastArticleJobs::setLblCount(const QString& text)
{
    // The window pointer can be null; the job then runs on without a display. The helpers below
    // follow the same rule.
    if (link_.windows.articleJobs)
        link_.windows.articleJobs->setLblCount(text);
}

void MirastArticleJobs::setLabela(const QString& text)
{
    if (link_.windows.linkLabel)
        link_.windows.linkLabel->setLabela(text);
}

void MirastArticleJobs::defaultCursor()
{
    if (link_.windows.cursor)
        link_.windows.cursor->setDefault();
}

void MirastArticleJobs::enableJobButtons()
{
    if (link_.windows.articles)
        link_.windows.articles->enableJobButtons(false);
}

void MirastArticleJobs::saveMirror()
{
    // A failed save is reported but does not stop the job, and the next confirmed write tries
    // again with the whole mirror.
    const QString failed = file_.save(mirror_);
    if (!failed.isEmpty())
        link_.dialogs.service.error(failed);
}

} // namespace kasomir
