/*
 * Carries out what the article jobs share: window updates, row writes and saving the mirror.
 * Window parts that are not there are passed over, so a job can go on without them.
 */
#include "device/replies/ArticleJobWindow.h"

#include "device/link/TForm1.h"

namespace kasomir::articlejob {

void showCount(TForm1& link, const QString& text)
{
    if (link.windows.articleJobs)
        link.windows.articleJobs->setLblCount(text);
}

void refreshGrid(TForm1& link)
{
    if (link.windows.articleJobs)
        link.windows.articleJobs->refreshGrid();
}

void releaseWindow(TForm1& link, bool withSync)
{
    if (link.windows.articles)
        link.windows.articles->enableJobButtons(withSync);
    if (link.windows.cursor)
        link.windows.cursor->setDefault();
}

void writeRow(TForm1& link, const MirrorRow& row)
{
    link.UpisArtikla(row.SIFRA, row.NAZIV, row.CENA, row.PORESKA_GRUPA, row.BARKOD);
}

void saveMirror(TForm1& link, const ArticleMirrorFile& file, ArticleMirror& mirror)
{
    // An empty text means the save succeeded; any other is shown, and the caller carries on.
    const QString failed = file.save(mirror);
    if (!failed.isEmpty())
        link.dialogs.service.error(failed);
}

} // namespace kasomir::articlejob
