#pragma once

#include "data/mirror/ArticleMirror.h"
#include "data/mirror/ArticleMirrorFile.h"

#include <QString>

namespace kasomir {

class TForm1;

// The article transfer jobs of the Mirast device (read all, write the table, write all, empty
// the device), one command per reply, keeping the local article mirror in step with the
// device's articles 1 to 3000. Code 2 runs them in the text protocol inside programming mode
// and leaves it when a job ends; code 3 runs them in the binary protocol after the article
// window's log-on. The article window sets the job flags in the link and stepIndex, the
// article number a job is at. The caller has taken the reply's first steps (time-out stopped,
// dialog closed, binary sequence moved on); the reply is still in rxFrame.
class MirastArticleJobs {
public:
    MirastArticleJobs(TForm1& link, ArticleMirror& mirror, ArticleMirrorFile file);


    // Code 2: the first command of the job, once programming mode is on.
    void start();
    // Code 2: an article read (text 0x80) and an article written (text 0x85).
    void textArticleRead();
    void textArticleWritten();
    // Code 3: an article read (binary 0x16) and a job's generic answer (binary 0x20).
    void binaryArticleRead();
    void jobAnswered();

private:
    bool windowOpen() const;
    // The SIFRA of the current row; past the end that of the last row (0 for an empty mirror).
    qint32 currentSifra() const;

    void textWriteTable();
    void textWriteAll();
    void textFill();
    void textEndWriteAll();
    void textEmptyDevice();

    void verifyTestArticle(const QString& name);
    void readAll(const QString& name);
    void writeTable();
    void writeAll();
    void endWriteAll();
    // The write-all job's flags, cursor and counter as before the job.
    void clearWriteAll();
    void emptyDevice();

    void addRow(qint32 number, const QString& barkod, const QString& name, double cena, quint8 poreskaGrupa);
    // The mirror follows the emptied device: the rows met up to this number go, and the test
    // row stands for article 1.
    void dropThrough(qint32 number);
    void writeRow(const MirrorRow& row);
    void writeEmpty(qint32 number);
    void leaveProgramming();

    void setLblCount(const QString& text);
    void setLabela(const QString& text);
    void defaultCursor();
    void enableJobButtons();
    // After every write the device has taken: the file holds what the mirror holds.
    void saveMirror();

    TForm1& link_;
    ArticleMirror& mirror_;
    ArticleMirrorFile file_;
};

} // namespace kasomir
