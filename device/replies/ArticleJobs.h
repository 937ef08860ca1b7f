#pragma once

#include "data/mirror/ArticleMirror.h"
#include "data/mirror/ArticleMirrorFile.h"
#include "device/link/LinkState.h"

#include <QString>

namespace kasomir {

class TForm1;

// The article transfer jobs of the cash registers (models 1 and 5), one command per reply,
// keeping the local article mirror in step with the device:
//  - read all: every 0x73 outside the emptying job's read-back adds the article it carries
//    and asks for the next number;
//  - write the table: each mirror row written in turn;
//  - write all: each mirror row written, then every number above the last one written empty;
//  - empty the device: a test article written and read back (a device that keeps its table
//    until the daily report does not take it), then every number written empty while the
//    mirror rows of those numbers are deleted.
// The article transfer window sets the job flags in the link and sends the first command;
// stepIndex is the device article number a job is at. A closed article window
// (articleWindowClosed) stops every job but the table write at its next reply. Every
// acknowledged write saves the mirror file.
class ArticleJobs {
public:
    ArticleJobs(TForm1& link, ArticleMirror& mirror, ArticleMirrorFile file);


    // An article write belongs to a job (else it is the article check's sale-time write).
    static bool running(const LinkState& link);
    // An article read (0x73): bytes 9-10 its number, 11-46 the name, 48-54 the barcode, the
    // low bits of 55 the tax group, 57-60 the price in hundredths.
    void articleRead(const RxFrame& reply);
    // A job's article write acknowledged (0x74).
    void articleWritten();

private:
    // The highest device article number of the model.
    qint32 top() const;
    bool skips(qint32 number) const;
    bool windowOpen() const;

    void verifyTestArticle(const QString& name);
    void readAll(const RxFrame& reply, const QString& name);
    void emptyDevice();
    // The mirror follows the device, which has just emptied this number.
    void followEmptied(qint32 number);
    void writeAll();
    void fillEmptySlots();
    void writeTable();

    void writeEmpty(qint32 number);
    void putTestRow();
    void endEmptying();
    void endWriteAll();

    void enableJobButtons();

    TForm1& link_;
    ArticleMirror& mirror_;
    ArticleMirrorFile file_;
};

} // namespace kasomir
