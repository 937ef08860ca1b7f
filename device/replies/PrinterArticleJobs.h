#pragma once

#include "data/mirror/ArticleMirror.h"
#include "data/mirror/ArticleMirrorFile.h"
#include "device/link/LinkState.h"

namespace kasomir {

class TForm1;

// The article transfer jobs of the fiscal printer (model 4), one command per answer, and the
// sale-time barcode release of the article check:
//  - read all: every article answer (text 0x84) adds the article it carries to the mirror and
//    asks for the next one, until the printer answers with number 0 or the window is closed;
//  - write the table: each mirror row written in turn, under the number the printer gives back;
//  - write all: each mirror row written, then every number after the last one written deleted
//    on its own up to the printer's highest number; a closed window stops it at once;
//  - empty the printer: the mirror left with one row, the first row's name under number 1;
//  - barcode release: the old article written without its barcode, the mirror row follows and
//    the waiting sale line is sent.
// The article window sets the job flags and sends the first command; stepIndex is the job's
// counter. The read job changes the mirror in memory and the window saves it; every command
// answer that changes it saves the mirror file.
class PrinterArticleJobs {
public:
    PrinterArticleJobs(TForm1& link, ArticleMirror& mirror, ArticleMirrorFile file);

    // An executed command answer belongs to one of these jobs.
    static bool running(const LinkState& link);
    // A complete article answer (text 0x84) in the buffer.
    void articleRead();
    // An executed command answer while a job flag is set.
    void commandAnswered();

private:
    void emptied();
    void barcodeReleased();
    void written();
    void writeTable();
    void writeAll();
    void endWriteAll();
    void release();

    TForm1& link_;
    ArticleMirror& mirror_;
    ArticleMirrorFile file_;
};

} // namespace kasomir
